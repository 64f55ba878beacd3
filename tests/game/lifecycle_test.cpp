// The frame loop every platform runs, driven by the events SDL puts on its queue: a phone's
// app events and the desktop window's minimising run the background and foreground sequences
// once each (pause the frames and the sound, tell the pages, and back), the system's end of
// the app puts the settings on disk and ends the loop, and a shortage of memory lets go of
// the pictures nothing shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_Notifications.h"
#include "KOVAS/platform/KOVAS_Services.h"
#include "KOVAS/platform/KOVAS_UserDefault.h"
#include "engine/audio/sdlmixer/MixerAudioEngine.h"
#include "engine/core/NotificationCenter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "game/app/Application.h"
#include "game/app/MainLoop.h"
#include "tests/KOVAS/RecordingBridge.h"
#include "tests/support/Harness.h"

namespace {

using engine::audio::AudioState;
using engine::scene::Director;
using engine::storage::SettingsStore;
using kovas::KOVAS_Services;

SDL_Event appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

void push(const std::vector<SDL_Event>& events) {
    for (SDL_Event e : events)
        SDL_PushEvent(&e);
}

// The harness's window under the loop, the real sound player on the dummy driver, and a
// record of what the pages hear.
class LifecycleTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h_.ok());
        SettingsStore::getInstance().open(h_.writableFolder() + "/settings.json");
        kovas::KOVAS_UserDefault::setSharedUserDefault(nullptr);
        tests::RecordingBridge::install();
        KOVAS_Services::get() = KOVAS_Services();
        player_.setFileResolver([](const std::string& file) {
            return engine::storage::FileUtils::getInstance().fullPathForFilename(file);
        });
        KOVAS_Services::get().audioEngine = &player_;
        auto& centre = engine::core::NotificationCenter::getInstance();
        for (const char* name : {kovas::kNotifyEnterBackground, kovas::kNotifyEnterForeground})
            centre.addObserver(
                this, [this, name](engine::core::Ref*) { heard_.push_back(name); }, name);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        app_ = std::make_unique<game::Application>([] { return 1'700'000'000; });
        loop_ = std::make_unique<game::MainLoop>(h_.window(), h_.renderer(), *app_,
                                                 game::MainLoop::Settings{&h_.clock(), false});
        ASSERT_TRUE(loop_->launch());
    }
    void TearDown() override {
        engine::core::NotificationCenter::getInstance().removeAllObservers(this);
        loop_.reset();
        app_.reset();
        KOVAS_Services::get() = KOVAS_Services();
        kovas::KOVAS_Bridge::setSharedBridge(nullptr);
    }

    nlohmann::json storedSettings() const {
        return nlohmann::json::parse(
            tests::TempFolder::read(h_.writableFolder() + "/settings.json"));
    }

    testsupport::Harness h_;
    engine::audio::sdlmixer::MixerAudioEngine player_;
    std::unique_ptr<game::Application> app_;
    std::unique_ptr<game::MainLoop> loop_;
    std::vector<std::string> heard_;
};

TEST_F(LifecycleTest, AppEventsAndMinimisingRunTheBackgroundAndForegroundSequencesOnce) {
    const struct {
        const char* name;
        std::vector<SDL_Event> away, back;
    } cases[] = {
        // A phone sends a pair each way; the game acts on one of each pair.
        {"phone",
         {appEvent(SDL_APP_WILLENTERBACKGROUND), appEvent(SDL_APP_DIDENTERBACKGROUND)},
         {appEvent(SDL_APP_WILLENTERFOREGROUND), appEvent(SDL_APP_DIDENTERFOREGROUND)}},
        {"desktop window",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED)},
         {windowEvent(SDL_WINDOWEVENT_RESTORED)}},
        // Away and back before the loop looked: both sequences, in their order.
        {"both at once", {}, {}},
    };
    Director& director = Director::getInstance();
    const int tune = player_.play("Select.mp3", true, 1.f);
    ASSERT_GE(tune, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard_.clear();
        SettingsStore::getInstance().setInt("ACTIONS_GAME_LEFT_SESSION", 1);
        SettingsStore::getInstance().flush();
        ASSERT_TRUE(loop_->turn());
        ASSERT_TRUE(director.isAnimating());
        if (c.away.empty()) {
            push({appEvent(SDL_APP_WILLENTERBACKGROUND), appEvent(SDL_APP_DIDENTERFOREGROUND)});
            ASSERT_TRUE(loop_->turn());
            EXPECT_EQ(heard_, (std::vector<std::string>{kovas::kNotifyEnterBackground,
                                                        kovas::kNotifyEnterForeground}));
            EXPECT_FALSE(loop_->isAway());
            continue;
        }
        push(c.away);
        const long frames = loop_->frameCount();
        ASSERT_TRUE(loop_->turn());
        ASSERT_TRUE(loop_->turn());
        EXPECT_TRUE(loop_->isAway());
        EXPECT_EQ(loop_->frameCount(), frames) << "no frame drawn while away";
        EXPECT_FALSE(director.isAnimating());
        EXPECT_TRUE(director.isPaused());
        EXPECT_EQ(player_.getState(tune), AudioState::Paused);
        EXPECT_EQ(heard_, std::vector<std::string>{kovas::kNotifyEnterBackground});

        push(c.back);
        ASSERT_TRUE(loop_->turn());
        EXPECT_FALSE(loop_->isAway());
        EXPECT_EQ(loop_->frameCount(), frames + 1);
        EXPECT_TRUE(director.isAnimating());
        EXPECT_FALSE(director.isPaused());
        EXPECT_EQ(player_.getState(tune), AudioState::Playing);
        EXPECT_EQ(heard_, (std::vector<std::string>{kovas::kNotifyEnterBackground,
                                                    kovas::kNotifyEnterForeground}));
        EXPECT_EQ(storedSettings()["ACTIONS_GAME_LEFT_SESSION"], 2);
    }
}

TEST_F(LifecycleTest, TheSystemsEndPutsTheSettingsOnDiskAndEndsTheLoop) {
    SettingsStore::getInstance().setBool("MUSIC_DISABLED", true);  // not flushed
    EXPECT_EQ(storedSettings()["MUSIC_DISABLED"], false);
    push({appEvent(SDL_APP_WILLENTERBACKGROUND), appEvent(SDL_APP_TERMINATING)});
    EXPECT_FALSE(loop_->turn());
    EXPECT_EQ(storedSettings()["MUSIC_DISABLED"], true);
}

TEST_F(LifecycleTest, ShortOfMemoryThePicturesNothingShowsAreLetGo) {
    auto& textures = engine::render::TextureCache::getInstance();
    const std::string shown = "Eraser-icon.png", unshown = "app_icon.png";
    ASSERT_TRUE(loop_->turn());  // the first page runs from the first frame on
    engine::scene::Sprite* sprite = engine::scene::Sprite::create(shown);
    ASSERT_NE(sprite, nullptr);
    Director::getInstance().getRunningScene()->addChild(sprite);
    ASSERT_NE(textures.addImage(unshown), nullptr);
    ASSERT_TRUE(loop_->turn());  // the frame's end lets go of what it handed out
    push({appEvent(SDL_APP_LOWMEMORY)});
    EXPECT_TRUE(loop_->turn()) << "the game goes on";
    EXPECT_EQ(textures.getTextureForKey(unshown), nullptr);
    EXPECT_NE(textures.getTextureForKey(shown), nullptr);
    EXPECT_EQ(loop_->frameCount(), 3);
}

}  // namespace
