// The launch, background and foreground sequences, and the settings they keep: first-run
// defaults once per install, the pop-up schedule once per app version.
#include "game/app/Application.h"

#include <chrono>
#include <cstdlib>

#include "KOVAS/pages/KOVAS_DebugManager.h"
#include "KOVAS/pages/KOVAS_Splash.h"
#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_Notifications.h"
#include "KOVAS/platform/KOVAS_Services.h"
#include "KOVAS/platform/KOVAS_UserDefault.h"
#include "KOVAS/promotion/KOVAS_AdvManager.h"
#include "KOVAS/promotion/KOVAS_PopupManager.h"
#include "KOVAS/sound/KOVAS_AudioEngine.h"
#include "KOVAS/widgets/KOVAS_MessageBox.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "game/pages/GameManager.h"
#include "game/pages/PaintPageLayer.h"
#include "game/pages/mainPageLayer.h"
#include "game/pages/puzzlePageLayer.h"

namespace game {

namespace {

using engine::scene::Director;
using engine::storage::SettingsStore;
using kovas::KOVAS_Services;

// Seconds per frame, about 0.0167, which asks the director for 60 frames a second.
constexpr double kFrameInterval = 1.0 / 60.0;
// Effects are muted by a volume too small to hear, so every effect still plays and ends.
constexpr float kMutedEffectsVolume = 0.0001f;
constexpr float kMusicVolume = 0.3f;
constexpr std::int32_t kMinutesPerDay = 1440;

// The kinds of value the launch and the pages keep; a file holding another kind for one of
// them (a hand-edited "yes" for a switch) is set aside like a damaged one.
SettingsStore::Kinds settingKinds() {
    using Kind = SettingsStore::Kind;
    // A setting added to the launch code needs its key here under the kind it is written with, or
    // its stored value goes undeclared. UDEF_CAMPAIGN_ID is absent because it is kept in the
    // protected store, not in SettingsStore.
    SettingsStore::Kinds kinds;
    for (const char* key : {"UDEF_FIRSTRUN", "MUSIC_DISABLED", "SFX_DISABLED", "FACEBOOK_DISABLED",
                            "TWITTER_DISABLED", "MAGIC_BORDER_DISABLED", "BANNER_CLICKED",
                            "BANNER_SHOWED", "ISVOTED", "MOREGAMES_DISABLED"})
        kinds[key] = Kind::Bool;
    for (const char* key :
         {"TIME_FIRST_SHOW_ADV", "TIME_LAST_POPUP", "ID_NEXT_POPUP", "MINUTES_NEXT_POPUP_VOTE",
          "MINUTES_NEXT_POPUP_PROMO", "ACTIONS_GAME_LEFT_SESSION", "ACTIONS_GAME_LEFT_TOTAL"})
        kinds[key] = Kind::Int;
    kinds["LAST_VERSION_INSTALLED"] = Kind::String;
    return kinds;
}

std::int64_t systemSeconds() {
    using namespace std::chrono;
    // The system clock rather than a steady one, since the stored times must still mean the same
    // after the process or the device restarts. The cast drops the fraction of a second.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// The first page: the splash once it exists, else the main page, else an empty scene.
engine::scene::Scene* firstScene() {
    const auto& services = KOVAS_Services::get();
    // Two separate cases lead on to the main page: no splash hook was set, or the hook returned
    // null.
    if (services.createSplashScene)
        if (auto* splash = services.createSplashScene()) return splash;
    GameManager* manager = GameManager::sharedInstance();
    if (auto* main = manager->getScene(manager->getSceneAfterSplash(), false)) return main;
    return engine::scene::Scene::create();
}

}  // namespace

Application::Application() : Application(systemSeconds) {}

// A previous application object of this process ended the shared player on its way out.
Application::Application(WallClock clock) : clock_(std::move(clock)) {
    if (auto* player = KOVAS_Services::get().audioEngine) player->reopen();
}

Application::~Application() {
    // The hook keeps pointing at the ended player, which is how the next Application's constructor
    // finds it to reopen.
    if (auto* player = KOVAS_Services::get().audioEngine) player->end();
}

// The lambdas hold the wrapper's raw pointer, so it has to outlive the hooks. A constructor that
// runs before this has no player to reopen.
void Application::connectSound() {
    auto& services = KOVAS_Services::get();
    kovas::KOVAS_AudioEngine* sound = kovas::KOVAS_AudioEngine::sharedInstance();
    services.audioEngine = sound->getPlayer();
    services.playEffect = [sound](const std::string& file) { return sound->playEffect(file); };
    services.playBackgroundMusic = [sound](const std::string& file, bool loop) {
        return sound->playBackgroundMusic(file, loop);
    };
    services.setBackgroundMusicVolume = [sound](float v) { sound->setBackgroundMusicVolume(v); };
    services.setEffectsVolume = [sound](float v) { sound->setEffectsVolume(v); };
}

// Has to run before didFinishLaunching, which builds the first page through these registrations
// and hooks. The splash and debug lambdas look their objects up when called, so connecting does
// not create them.
void Application::connectPages() {
    mainPageLayer::registerWithGameManager();
    PaintPageLayer::registerWithGameManager();
    puzzlePageLayer::registerWithGameManager();
    auto& services = KOVAS_Services::get();
    services.createSplashScene = [] { return kovas::KOVAS_Splash::scene(); };
    services.configDebugPrefs = [] {
        kovas::KOVAS_DebugManager::sharedInstance()->configDebugPrefs();
    };
    services.createMessageBox = &kovas::KOVAS_MessageBox::createForRequest;
    kovas::KOVAS_PopupManager::connect();
}

void Application::connectPromotionFeed() {
    kovas::KOVAS_AdvManager::connect();
}

std::int32_t Application::minuteCount() const {
    // The division drops the odd seconds: 1,700,000,000 s gives minute 28,333,333. Counted in
    // minutes the time fits 32 bits for some four thousand years, where seconds would overflow in
    // 2038.
    return static_cast<std::int32_t>(clock_() / 60);
}

// Runs at launch and again on every return to the foreground, so the hooks must bear being called
// repeatedly. The configuration is asked for before the other three.
void Application::startPromotionFeed() {
    const auto& services = KOVAS_Services::get();
    KOVAS_Services::call(services.loadKOVAS_Config);
    KOVAS_Services::call(services.loadKOVAS_Adv);
    KOVAS_Services::call(services.loadKOVAS_Store);
    KOVAS_Services::call(services.loadKOVAS_Banner);
}

// The stored switch is read afresh on each call, so a change takes effect at the next one. A
// missing switch counts as not muted.
void Application::applyEffectsVolume() {
    const auto& setVolume = KOVAS_Services::get().setEffectsVolume;
    if (!setVolume) return;
    bool muted = SettingsStore::getInstance().getBool("SFX_DISABLED", false);
    setVolume(muted ? kMutedEffectsVolume : 1.f);
}

bool Application::didFinishLaunching() {
    // Once per launch: the parental gate's sums, the promotion picture and the pop-in sounds
    // all draw from this generator, and a child must not be able to learn the first sum.
    // Tests that need fixed draws seed it themselves afterwards.
    std::srand(static_cast<unsigned>(clock_()));
    auto& settings = SettingsStore::getInstance();
    // Declared ahead of the first read below, so that a value of the wrong kind is not taken for a
    // real setting.
    settings.expectKinds(settingKinds());
    Director& director = Director::getInstance();
    director.setAnimationInterval(kFrameInterval);
    startPromotionFeed();

    const bool firstRun = settings.getBool("UDEF_FIRSTRUN", true);
    // Read once, so every time stored below counts from the same minute.
    const std::int32_t minutes = minuteCount();
    const std::string version = kovas::KOVAS_Bridge::sharedBridge()->getAppVersion();

    // Any difference counts, a downgrade included. On a fresh install the default "0.0" differs
    // from a real version such as "1.2", so this block and the first-run block both run.
    if (settings.getString("LAST_VERSION_INSTALLED", "0.0") != version) {
        settings.setString("LAST_VERSION_INSTALLED", version);
        settings.setInt("TIME_LAST_POPUP", 0);
        settings.setInt("ID_NEXT_POPUP", 0);
        // Launched at minute 28,333,333, the vote pop-up is set for 28,334,773, one day on, and
        // the promotion for 28,337,653, three days on.
        settings.setInt("MINUTES_NEXT_POPUP_VOTE", minutes + kMinutesPerDay);
        settings.setInt("MINUTES_NEXT_POPUP_PROMO", minutes + 3 * kMinutesPerDay);
        settings.setInt("ACTIONS_GAME_LEFT_SESSION", 1);
        settings.setInt("ACTIONS_GAME_LEFT_TOTAL", 4);
        settings.setBool("ISVOTED", false);
        // Written out before any page is built: if the app dies later in the launch, the next
        // start finds the new version stored and does not push the schedule back again.
        settings.flush();
    }

    if (firstRun) {
        settings.setBool("UDEF_FIRSTRUN", false);
        settings.setBool("MUSIC_DISABLED", false);
        settings.setBool("SFX_DISABLED", false);
        settings.setBool("FACEBOOK_DISABLED", false);
        settings.setBool("TWITTER_DISABLED", false);
        // The one switch here that starts out disabled.
        settings.setBool("MAGIC_BORDER_DISABLED", true);
        settings.setBool("BANNER_CLICKED", false);
        settings.setBool("BANNER_SHOWED", false);
        // 1800 minutes is 30 hours after the first launch.
        settings.setInt("TIME_FIRST_SHOW_ADV", minutes + 1800);
        auto* protectedStore = kovas::KOVAS_UserDefault::sharedUserDefault();
        // Only a stored "-1" is replaced; any other campaign id survives the first run.
        if (protectedStore->getEncryptedStringForKey("UDEF_CAMPAIGN_ID", "") == "-1")
            protectedStore->setEncryptedStringForKey("UDEF_CAMPAIGN_ID", "");
        settings.flush();
    }

    // After the defaults, so that they cannot overwrite what the hook sets, and before the first
    // page is built.
    KOVAS_Services::call(KOVAS_Services::get().configDebugPrefs);
    engine::scene::Scene* first = firstScene();
    // A scene is already running when an earlier Application of this process launched; it is then
    // replaced instead of starting the director a second time.
    if (director.getRunningScene())
        director.replaceScene(first);
    else
        director.runWithScene(first);

    // Has to follow the first-run block, which writes the switch this reads.
    applyEffectsVolume();
    return true;
}

void Application::didEnterBackground() {
    Director& director = Director::getInstance();
    director.stopAnimation();
    // Sound is paused before the pages hear the notification; willEnterForeground undoes this with
    // resumeAll.
    if (auto* player = KOVAS_Services::get().audioEngine) player->pauseAll();
    engine::core::NotificationCenter::getInstance().postNotification(kovas::kNotifyEnterBackground);
    // A page may have restarted the frame loop while it heard the notification.
    director.stopAnimation();
    director.pause();
}

// Reverses didEnterBackground: director first, then sound, and the notification last, so pages
// hear it with frames running, volumes set and settings saved.
void Application::willEnterForeground() {
    startPromotionFeed();
    Director& director = Director::getInstance();
    director.resume();
    director.startAnimation();
    const auto& services = KOVAS_Services::get();
    if (services.audioEngine) services.audioEngine->resumeAll();

    auto& settings = SettingsStore::getInstance();
    // With music switched off the theme is not started, but the resumeAll above has still run for
    // the other sounds.
    if (!settings.getBool("MUSIC_DISABLED", false)) {
        if (services.playBackgroundMusic) services.playBackgroundMusic("maintheme.mp3", true);
        if (services.setBackgroundMusicVolume) services.setBackgroundMusicVolume(kMusicVolume);
    }
    applyEffectsVolume();
    // Coming back sets the session count to 2, where a new version starts it at 1; the total count
    // is left as it was.
    settings.setInt("ACTIONS_GAME_LEFT_SESSION", 2);
    settings.flush();
    engine::core::NotificationCenter::getInstance().postNotification(kovas::kNotifyEnterForeground);
}

void Application::willTerminate() {
    SettingsStore::getInstance().flush();
}

void Application::didReceiveMemoryWarning() {
    // A warning that comes before any texture cache exists is ignored, and no cache is created
    // just to be emptied.
    if (!engine::render::TextureCache::hasInstance()) return;
    const std::size_t released = engine::render::TextureCache::getInstance().removeUnusedTextures();
    engine::core::logInfo("app", "short of memory: " + std::to_string(released) +
                                     " pictures nothing showed were let go");
}

}  // namespace game
