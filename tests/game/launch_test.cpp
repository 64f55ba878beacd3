/*
 * Runs the application's launch, background and foreground sequences against a temporary settings
 * file and checks what they leave on disk and in which order they call out. The fixture replaces
 * the sound and feed hooks with lambdas that append to one list, so an expected list of strings
 * checks calls and order together. The time is passed in, which makes stored minutes predictable.
 * Store, director, bridge and hooks are process-wide, so setup installs them before a launch and
 * teardown clears them afterwards.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <variant>

#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_Notifications.h"
#include "KOVAS/platform/KOVAS_Services.h"
#include "KOVAS/platform/KOVAS_UserDefault.h"
#include "engine/audio/sdlmixer/MixerAudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "game/app/Application.h"
#include "tests/KOVAS/RecordingBridge.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::scene::Director;
using engine::storage::SettingsStore;
using kovas::KOVAS_Services;

constexpr std::int64_t kNow = 1'700'000'000;  // seconds since the epoch
// Whole minutes, rounded down: 1,700,000,000 / 60 gives 28,333,333, so a popup due 1440 minutes
// later is stored as 28,334,773.
constexpr std::int32_t kMinutes = static_cast<std::int32_t>(kNow / 60);

// The version is a plain field so that a test can change it between two launches and play an
// update.
class VersionBridge : public tests::RecordingBridge {
  public:
    std::string getAppVersion() override { return version; }
    std::string version = "2.4";
};

// A fresh settings file, a bridge with a chosen version and recording sound and feed hooks.
class LaunchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::getInstance().setClock(&clock_);
        SettingsStore::getInstance().open(folder_.file("settings.json"));
        kovas::KOVAS_UserDefault::setSharedUserDefault(nullptr);
        bridge_ = new VersionBridge();
        kovas::KOVAS_Bridge::setSharedBridge(bridge_);
        // Gives up the creator's reference; from here the shared slot keeps the bridge alive, so
        // bridge_ is only good until teardown clears that slot.
        bridge_->release();

        auto& s = KOVAS_Services::get();
        // Starts from default hooks, so nothing set by an earlier test is called; the recorders
        // must be assigned after this.
        s = KOVAS_Services();
        // Pairs the address of each hook with its label, and each lambda keeps its own string copy
        // because the loop variables are gone when it runs.
        for (auto [slot, name] :
             {std::pair{&s.loadKOVAS_Config, "config"}, std::pair{&s.loadKOVAS_Adv, "adv"},
              std::pair{&s.loadKOVAS_Store, "store"}, std::pair{&s.loadKOVAS_Banner, "banner"}})
            *slot = [this, name = std::string(name)] { events_.push_back(name); };
        // std::to_string writes six decimals, so a volume of 0.0001 is recorded as "effects
        // 0.000100".
        s.setEffectsVolume = [this](float v) { events_.push_back("effects " + std::to_string(v)); };
        s.setBackgroundMusicVolume = [this](float v) {
            events_.push_back("music volume " + std::to_string(v));
        };
        s.playBackgroundMusic = [this](const std::string& file, bool loop) {
            events_.push_back("music " + file + (loop ? " looped" : ""));
            return 1;
        };
        auto& centre = engine::core::NotificationCenter::getInstance();
        for (const char* name : {kovas::kNotifyEnterBackground, kovas::kNotifyEnterForeground})
            centre.addObserver(
                this, [this, name](engine::core::Ref*) { events_.push_back(name); }, name);
    }

    // The observers and hooks capture this fixture, so they have to go before it is destroyed.
    // Opening another file moves the shared store off settings.json.
    void TearDown() override {
        engine::core::NotificationCenter::getInstance().removeAllObservers(this);
        KOVAS_Services::get() = KOVAS_Services();
        kovas::KOVAS_Bridge::setSharedBridge(nullptr);
        Director::destroyInstance();
        SettingsStore::getInstance().open(folder_.file("unused.json"));
    }

    // The application lives only for this call, so tests that go on to the background build their
    // own. Clearing the events first leaves just those of this launch.
    void launch(std::int64_t now = kNow) {
        game::Application app([now] { return now; });
        events_.clear();
        ASSERT_TRUE(app.didFinishLaunching());
    }

    // Reads the disk, not the store, so unflushed changes don't show. Empty text becomes an empty
    // object because parse would throw on it.
    nlohmann::json fileContents() const {
        auto text = tests::TempFolder::read(folder_.file("settings.json"));
        return text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text);
    }

    engine::core::ManualClock clock_;
    tests::TempFolder folder_;
    VersionBridge* bridge_ = nullptr;
    std::vector<std::string> events_;
};

// Compares the whole object, so an extra key fails the test just as a missing or wrong one does.
TEST_F(LaunchTest, FirstLaunchWritesBothBlocksKeyByKey) {
    launch();
    const nlohmann::json expected = {
        {"LAST_VERSION_INSTALLED", "2.4"},
        {"TIME_LAST_POPUP", 0},
        {"ID_NEXT_POPUP", 0},
        {"MINUTES_NEXT_POPUP_VOTE", kMinutes + 1440},
        {"MINUTES_NEXT_POPUP_PROMO", kMinutes + 4320},
        {"ACTIONS_GAME_LEFT_SESSION", 1},
        {"ACTIONS_GAME_LEFT_TOTAL", 4},
        {"ISVOTED", false},
        {"UDEF_FIRSTRUN", false},
        {"MUSIC_DISABLED", false},
        {"SFX_DISABLED", false},
        {"FACEBOOK_DISABLED", false},
        {"TWITTER_DISABLED", false},
        {"MAGIC_BORDER_DISABLED", true},
        {"BANNER_CLICKED", false},
        {"BANNER_SHOWED", false},
        {"TIME_FIRST_SHOW_ADV", kMinutes + 1800},
    };
    // What reached the disk, not only what the store holds in memory.
    EXPECT_EQ(fileContents(), expected);
    EXPECT_EQ(Director::getInstance().getAnimationInterval(), 1.0 / 60.0);
    // The scene is looked for only after one frame has been drawn.
    Director::getInstance().drawScene(1.f / 60.f);
    EXPECT_NE(Director::getInstance().getRunningScene(), nullptr);
}

// A hand-edited file with a word where a switch belongs: kept aside, and this launch is a
// first run on defaults.
TEST_F(LaunchTest, ASettingOfTheWrongKindSetsTheFileAsideAndStartsAfresh) {
    // Apart from the word "yes" this is a finished first run of the same version, which alone
    // would cause no writes; the defaults found later therefore come from starting afresh.
    const std::string edited =
        R"({"UDEF_FIRSTRUN": false, "MUSIC_DISABLED": "yes", "LAST_VERSION_INSTALLED": "2.4"})";
    folder_.write("settings.json", edited);
    // Setup opened the store before this text was written, so it has to read the file again.
    SettingsStore::getInstance().reload();
    launch();
    EXPECT_EQ(tests::TempFolder::read(folder_.file("settings.json.damaged-1")), edited);
    EXPECT_EQ(fileContents()["MUSIC_DISABLED"], false);
    EXPECT_EQ(fileContents()["UDEF_FIRSTRUN"], false);
}

TEST_F(LaunchTest, SecondLaunchOfTheSameVersionWritesNothing) {
    launch();
    const auto before = tests::TempFolder::read(folder_.file("settings.json"));
    // Makes the second launch work from what is on disk, not from values left in memory.
    SettingsStore::getInstance().reload();
    Director::destroyInstance();
    launch(kNow + 3 * 86400);  // days later: a rewritten schedule would show
    EXPECT_EQ(tests::TempFolder::read(folder_.file("settings.json")), before);
}

TEST_F(LaunchTest, UpdateResetsTheScheduleAndKeepsTheUsersSwitches) {
    launch();
    auto& settings = SettingsStore::getInstance();
    // Each value differs from what a first launch writes, so both a reset and a kept switch can be
    // seen.
    settings.setBool("MUSIC_DISABLED", true);
    settings.setBool("SFX_DISABLED", true);
    settings.setBool("MAGIC_BORDER_DISABLED", false);
    settings.setBool("ISVOTED", true);
    settings.setInt("ID_NEXT_POPUP", 3);
    settings.setInt("ACTIONS_GAME_LEFT_TOTAL", 0);
    settings.flush();
    Director::destroyInstance();

    bridge_->version = "2.10";  // a byte-wise difference, whatever its direction
    launch(kNow + 600);
    auto file = fileContents();
    EXPECT_EQ(file["LAST_VERSION_INSTALLED"], "2.10");
    EXPECT_EQ(file["ISVOTED"], false);
    EXPECT_EQ(file["ID_NEXT_POPUP"], 0);
    EXPECT_EQ(file["ACTIONS_GAME_LEFT_TOTAL"], 4);
    // The second launch is 600 seconds later, which moves the base by 10 minutes before the 1440
    // are added.
    EXPECT_EQ(file["MINUTES_NEXT_POPUP_VOTE"], kMinutes + 10 + 1440);
    EXPECT_EQ(file["MUSIC_DISABLED"], true);
    EXPECT_EQ(file["SFX_DISABLED"], true);
    EXPECT_EQ(file["MAGIC_BORDER_DISABLED"], false);
    // Still counted from the first launch: without the 10 minutes, it shows that an update leaves
    // this time alone.
    EXPECT_EQ(file["TIME_FIRST_SHOW_ADV"], kMinutes + 1800);
    // Effects disabled: muted by a tiny volume after launch.
    EXPECT_EQ(events_.back(), "effects 0.000100");
}

TEST_F(LaunchTest, FirstRunEmptiesOnlyTheExactCampaignMinusOne) {
    // The near misses guard against looser matching: "-12" would fall to a prefix test and " -1"
    // to trimming or number parsing.
    const std::pair<const char*, const char*> cases[] = {
        {"-1", ""}, {"-12", "-12"}, {"1", "1"}, {"", ""}, {" -1", " -1"}};
    for (auto [stored, after] : cases) {
        SCOPED_TRACE(stored);
        // Without the file each pass is a first run again; otherwise only the first case would
        // test the rule.
        std::filesystem::remove(folder_.file("settings.json"));
        SettingsStore::getInstance().reload();
        kovas::KOVAS_UserDefault::sharedUserDefault()->setEncryptedStringForKey("UDEF_CAMPAIGN_ID",
                                                                                stored);
        Director::destroyInstance();
        launch();
        // The fallback "absent" tells an emptied value from a missing key, which would not equal
        // "".
        EXPECT_EQ(kovas::KOVAS_UserDefault::sharedUserDefault()->getEncryptedStringForKey(
                      "UDEF_CAMPAIGN_ID", "absent"),
                  after);
    }
}

// The full list is compared, so a launch that also started music or announced a foreground return
// would fail.
TEST_F(LaunchTest, LaunchStartsTheFeedInOrderThenSetsTheEffectsVolume) {
    game::Application app([] { return kNow; });
    app.didFinishLaunching();
    EXPECT_EQ(events_,
              (std::vector<std::string>{"config", "adv", "store", "banner", "effects 1.000000"}));
}

TEST_F(LaunchTest, ForegroundWithMusicOnAndOff) {
    for (bool musicOff : {false, true}) {
        SCOPED_TRACE(musicOff);
        game::Application app([] { return kNow; });
        app.didFinishLaunching();
        auto& settings = SettingsStore::getInstance();
        settings.setBool("MUSIC_DISABLED", musicOff);
        // Zero is neither the 1 a launch writes nor the 2 expected below, so the final check
        // proves that the return wrote it.
        settings.setInt("ACTIONS_GAME_LEFT_SESSION", 0);
        settings.flush();

        app.didEnterBackground();
        EXPECT_FALSE(Director::getInstance().isAnimating());
        EXPECT_TRUE(Director::getInstance().isPaused());
        // Drops the launch and background events, leaving only what the return does.
        events_.clear();
        app.willEnterForeground();
        EXPECT_TRUE(Director::getInstance().isAnimating());
        EXPECT_FALSE(Director::getInstance().isPaused());

        std::vector<std::string> expected = {"config", "adv", "store", "banner"};
        if (!musicOff) {
            expected.push_back("music maintheme.mp3 looped");
            expected.push_back("music volume 0.300000");
        }
        expected.push_back("effects 1.000000");
        // The notification comes last: pages hear of the return after the feed, music and volume
        // calls have been made.
        expected.push_back(kovas::kNotifyEnterForeground);
        EXPECT_EQ(events_, expected);
        EXPECT_EQ(fileContents()["ACTIONS_GAME_LEFT_SESSION"], 2);
        Director::destroyInstance();
        // The next pass gets a new director, which needs the test clock again.
        Director::getInstance().setClock(&clock_);
    }
}

// The real player on SDL's dummy driver: the background sequence pauses what plays before the
// pages hear of it, and the return resumes it.
TEST_F(LaunchTest, BackgroundPausesEverySoundBeforeThePagesHearOfIt) {
    engine::audio::sdlmixer::MixerAudioEngine player;
    player.setFileResolver([](const std::string& file) {
        return engine::storage::FileUtils::getInstance().fullPathForFilename(file);
    });
    // Only the engine is real here; the music hooks still just record, so the return starts no
    // second tune in this player.
    KOVAS_Services::get().audioEngine = &player;
    int id = player.play("maintheme.mp3", true, 1.f);
    ASSERT_GE(id, 0);

    // Starts as Stopped, so the check for Paused also fails if the notification never arrives.
    engine::audio::AudioState heard = engine::audio::AudioState::Stopped;
    // Samples the state inside the notification itself; a check after the sequence could not tell
    // whether the pause came first.
    engine::core::NotificationCenter::getInstance().addObserver(
        &heard, [&](engine::core::Ref*) { heard = player.getState(id); },
        kovas::kNotifyEnterBackground);
    {
        // The inner scope destroys the application before the last play call, which needs it gone.
        game::Application app([] { return kNow; });
        app.didFinishLaunching();
        app.didEnterBackground();
        EXPECT_EQ(heard, engine::audio::AudioState::Paused);
        app.willEnterForeground();
        EXPECT_EQ(player.getState(id), engine::audio::AudioState::Playing);
    }
    // Ending the application ends the player: nothing plays any more.
    EXPECT_EQ(player.play("maintheme.mp3", false, 1.f), engine::audio::AudioEngine::kInvalidId);
    // This observer is registered under a local's address, which teardown doesn't remove, and its
    // lambda refers to locals of this test.
    engine::core::NotificationCenter::getInstance().removeAllObservers(&heard);
}

}  // namespace
