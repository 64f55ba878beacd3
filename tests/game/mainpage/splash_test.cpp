// The splash page: the picture and logo size for each window shape, its timeline on the frame
// clock into the main page (through white on current Android levels), the music switch, and a
// logo that cannot play not keeping the player on the splash.
#include <gtest/gtest.h>

#include "KOVAS/pages/KOVAS_Splash.h"
#include "KOVAS/touch/KOVAS_SkeletonNode.h"
#include "engine/core/NotificationCenter.h"
#include "engine/platform/Device.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/SettingsStore.h"
#include "tests/game/mainpage/MainPageFixture.h"
#include "tests/game/mainpage/PictureFolder.h"

namespace mainpage_test {
namespace {

using kovas::KOVAS_Splash;

// A window with the picture name and the logo scale expected for it.
struct ShapeCase {
    engine::core::Size window;
    const char* picture;
    float logoScale;
};

// The two functions under test are static and work from the size alone, so no window or fixture is
// needed.
class SplashShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SplashShape, PictureAndLogoFollowTheWindowShape) {
    const ShapeCase& c = GetParam();
    EXPECT_EQ(KOVAS_Splash::splashPictureFor(c.window), c.picture);
    EXPECT_FLOAT_EQ(KOVAS_Splash::logoScaleFor(c.window), c.logoScale);
}

// The scale is the window's height / 532 times 0.3 for the 4:3 picture and 0.4 for the others. It
// is the height and not the shorter side: 768 by 1024 expects 1024 / 532 * 0.3. The ratios 1.43,
// 1.69 and 1.92 are expected to take the 16:10, 16:9 and 18:9 pictures.
INSTANTIATE_TEST_SUITE_P(
    Windows, SplashShape,
    ::testing::Values(ShapeCase{{1024, 768}, "splash_4_3.jpg", 768.f / 532.f * 0.3f},
                      ShapeCase{{768, 1024}, "splash_4_3.jpg", 1024.f / 532.f * 0.3f},
                      ShapeCase{{2560, 1600}, "splash_16_10.jpg", 1600.f / 532.f * 0.4f},
                      ShapeCase{{1430, 1000}, "splash_16_10.jpg", 1000.f / 532.f * 0.4f},
                      ShapeCase{{1690, 1000}, "splash_16_9.jpg", 1000.f / 532.f * 0.4f},
                      ShapeCase{{1920, 1080}, "splash_16_9.jpg", 1080.f / 532.f * 0.4f},
                      ShapeCase{{1920, 1000}, "splash_18_9.jpg", 1000.f / 532.f * 0.4f},
                      ShapeCase{{2160, 1080}, "splash_18_9.jpg", 1080.f / 532.f * 0.4f}));

// Runs the splash and measures its events in seconds from startedAt, which runSplash() sets;
// secondsUntil() and soundAt() mean nothing before that call.
class SplashTest : public MainPageTest {
  protected:
    // The Android level and the music switch are global, so they are put back for tests that
    // change neither.
    void TearDown() override {
        engine::platform::Device::setAndroidApiLevel(
            engine::platform::Device::kDesktopAndroidApiLevel);
        engine::storage::SettingsStore::getInstance().setBool("MUSIC_DISABLED", false);
        MainPageTest::TearDown();
    }

    // Starts the splash and runs its first frame. The time is taken before the scene runs, so that
    // frame counts as part of the timeline. Returns null if no scene was made or its first child
    // is not the splash.
    KOVAS_Splash* runSplash() {
        engine::scene::Scene* scene = KOVAS_Splash::scene();
        if (!scene) return nullptr;
        startedAt = h().clock().now();
        engine::scene::Director::getInstance().runWithScene(scene);
        h().step();
        return dynamic_cast<KOVAS_Splash*>(scene->getChildren().front());
    }

    // Seconds from the splash's start to the first frame whose running scene satisfies `done`,
    // stepping at most `limit` seconds.
    template <typename F>
    double secondsUntil(F done, double limit = 20.0) {
        // The limit counts from the splash's start, not from this call. A condition that is not
        // met in time gives -1, which the callers' checks reject.
        while (h().clock().now() - startedAt < limit) {
            if (done()) return h().clock().now() - startedAt;
            h().step();
        }
        return -1.0;
    }

    bool mainPageRuns() { return mainPage() != nullptr; }
    // Time of the first start of this file, or exactly -1 if it was not started, which the tests
    // compare against directly.
    double soundAt(const std::string& file) const {
        for (const Sound& s : sounds_->started)
            if (s.file == file) return s.at - startedAt;
        return -1.0;
    }

    double startedAt = 0.0;
};

// The tolerances are counted in frames, because an event takes effect on the first frame at or
// after its time.
constexpr double kFrame = 1.0 / 60.0;

TEST_F(SplashTest, ReachesTheMainPageAfterItsTimeline) {
    start({1280, 800});
    KOVAS_Splash* splash = runSplash();
    ASSERT_NE(splash, nullptr);
    auto* logo = splash->getLogoSkeleton();
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->isVisible());
    EXPECT_NEAR(logo->getScale(), 800.f / 532.f * 0.4f, 1e-5);
    // The picture stays hidden for seconds: it is decoded after the first frame, not before.
    EXPECT_EQ(splash->getSplashSprite(), nullptr);
    h().step();
    ASSERT_NE(splash->getSplashSprite(), nullptr);
    EXPECT_EQ(splash->getSplashSprite()->getOpacity(), 0);
    EXPECT_NEAR(splash->getWhiteBackground()->getBoundingBox().size.width, 1280.f, 0.01f);

    // Together with the two frames already run this stays short of 0.5 s, and the 0.2 s below goes
    // past it, so the logo's start is caught between the two checks.
    h().runFor(0.4f);
    EXPECT_FALSE(logo->isVisible());
    EXPECT_EQ(soundAt("logoSoundTrack.mp3"), -1.0);
    h().runFor(0.2f);
    EXPECT_TRUE(logo->isVisible());
    const double jingle = soundAt("logoSoundTrack.mp3");
    EXPECT_NEAR(jingle, 0.5, 2 * kFrame + 1e-6);
    EXPECT_FLOAT_EQ(audio()->getMusicVolume(), 0.3f);

    // The logo's length is read from the running animation, so the expected times follow the
    // skeleton file instead of a number kept here.
    auto* entry = logo->getSkeleton()->getState().getCurrent(0);
    ASSERT_NE(entry, nullptr);
    const double logoSeconds = entry->getAnimation().duration;
    EXPECT_GT(logoSeconds, 0.0);

    // Main theme 1 s after the logo's end, with the picture fading in over 0.3 s.
    const double theme = 0.5 + logoSeconds + 1.0;
    // The wait ends on the frame in which the theme is first recorded, so the result can be
    // compared with the planned time.
    const double reached = secondsUntil([&] { return soundAt("maintheme.mp3") >= 0.0; });
    EXPECT_NEAR(reached, theme, 3 * kFrame + 1e-6);
    // A little more than the 0.3 s of the fade, so the picture must be fully opaque by now.
    h().runFor(0.35f);
    EXPECT_EQ(splash->getSplashSprite()->getOpacity(), 255);

    // The main page 3 s later, through 0.5 s of white.
    const double main = theme + 0.3 + 3.0 + 0.5;
    // The main page is due 3.8 s after the theme. The tolerance is a frame wider than before, as
    // later steps add up the rounding of earlier ones.
    EXPECT_NEAR(secondsUntil([&] { return mainPageRuns(); }), main, 4 * kFrame + 1e-6);
    EXPECT_EQ(mainPage()->getMenuButtons().size(), 9u);
}

// Calls startGame() directly to skip the timeline. At level 22 the main page runs after a single
// frame; at 23 that frame finds a transition, and 0.6 s is enough for its half second of white.
TEST_F(SplashTest, Level22ReplacesTheSplashAtOnceLevel23FadesThroughWhite) {
    for (int level : {22, 23}) {
        SCOPED_TRACE(level);
        start({1024, 768});
        engine::platform::Device::setAndroidApiLevel(level);
        KOVAS_Splash* splash = runSplash();
        ASSERT_NE(splash, nullptr);
        splash->startGame();
        h().step();
        engine::scene::Scene* running = h().runningScene();
        ASSERT_NE(running, nullptr);
        if (level == 22) {
            EXPECT_TRUE(mainPageRuns());
        } else {
            EXPECT_TRUE(running->isTransition());
            h().runFor(0.6f);
            EXPECT_TRUE(mainPageRuns());
        }
    }
}

TEST_F(SplashTest, MusicSwitchedOffStillPlaysTheJingleButNotTheTheme) {
    start({1024, 768});
    engine::storage::SettingsStore::getInstance().setBool("MUSIC_DISABLED", true);
    ASSERT_NE(runSplash(), nullptr);
    // A splash that waited for the theme and stayed would give -1 here after 20 s.
    EXPECT_GT(secondsUntil([&] { return mainPageRuns(); }), 0.0);
    EXPECT_GE(soundAt("logoSoundTrack.mp3"), 0.0);
    EXPECT_EQ(soundAt("maintheme.mp3"), -1.0);
}

TEST_F(SplashTest, ALogoThatCannotPlayDoesNotKeepThePlayerOnTheSplash) {
    start({1024, 768});
    tests::PictureFolder files;
    // Text that does not parse, so the logo cannot be built and the splash has to go on without
    // it.
    files.text("LogoSpine.json", "{ not a skeleton");
    KOVAS_Splash* splash = runSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getLogoSkeleton(), nullptr);
    // 0.5 s of white, 1 s, 0.3 s of picture fade, 3 s, 0.5 s of white.
    EXPECT_NEAR(secondsUntil([&] { return mainPageRuns(); }), 5.3, 4 * kFrame + 1e-6);
}

TEST_F(SplashTest, LeavesNoObserverAndNoPictureBehind) {
    start({1024, 768});
    auto& centre = engine::core::NotificationCenter::getInstance();
    // Taken before the splash exists, so the checks hold whatever else is registered already.
    const std::size_t before = centre.observerCount("NOTIFY_EnterForeground");
    KOVAS_Splash* splash = runSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(centre.observerCount("NOTIFY_EnterForeground"), before + 1);
    auto& textures = engine::render::TextureCache::getInstance();
    // The picture is decoded after the first frame, so a second one is needed before its texture
    // can be found.
    h().step();
    EXPECT_NE(textures.getTextureForKey("splash_4_3.jpg"), nullptr);
    splash->startGame();
    // Longer than the half second of white, so the splash is gone when the texture and the
    // observers are checked.
    h().runFor(1.f);
    ASSERT_TRUE(mainPageRuns());
    EXPECT_EQ(textures.getTextureForKey("splash_4_3.jpg"), nullptr);
    // The main page registers for the notification itself; the splash's is gone.
    EXPECT_EQ(centre.observerCount("NOTIFY_EnterForeground"), before + 1);
}

}  // namespace
}  // namespace mainpage_test
