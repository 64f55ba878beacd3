// The hooks through which the app shell reaches the parts of the game that are built on top of
// it: the sound wrapper, the promotion feed, the pop-up manager, the message box and the splash
// page. Each part fills its slots when it starts; an empty slot is a step that is skipped. Main
// thread only.
#pragma once

#include <functional>
#include <string>

namespace engine::audio {
class AudioEngine;
}
namespace engine::scene {
class Scene;
}

namespace kovas {

class KOVAS_Layer;

// What a layer asks of the message box when it shows one. The box's maker builds it on the
// panel picture "popupmessage.png" at 40 % of the window width: with autoCloseSeconds of 1 or
// more as a box that closes itself (delay, label and flag as given, timing out to the owner's
// eventTimeoutMessageBox), otherwise with one "btnok.png" OK button; it hands closePanelNeeded
// to the box and closes to the owner's eventCloseMessageBox. The owner adds it.
struct KOVAS_MessageBoxRequest {
    std::string text;
    int autoCloseSeconds = 0;
    std::string autoCloseLabel;
    bool autoClose = false;
    bool closePanelNeeded = false;
    KOVAS_Layer* owner = nullptr;
};

struct KOVAS_Services {
    // The game's one set of hooks.
    static KOVAS_Services& get();

    // The engine's player, paused and resumed as a whole when the app leaves and comes back.
    // Not owned here: the application object owns it.
    engine::audio::AudioEngine* audioEngine = nullptr;

    // The sound wrapper (KOVAS_AudioEngine): effects honour "SFX_DISABLED" there.
    std::function<int(const std::string& file)> playEffect;
    std::function<int(const std::string& file, bool loop)> playBackgroundMusic;
    std::function<void(float volume)> setBackgroundMusicVolume;
    std::function<void(float volume)> setEffectsVolume;

    // The promotion feed: the four downloads started at launch and on every return, and what a
    // new page asks of it.
    std::function<void()> loadKOVAS_Config, loadKOVAS_Adv, loadKOVAS_Store, loadKOVAS_Banner;
    std::function<void()> startUpdateBanner, checkStoreImagesAndSetUDEF;
    // The feed's analytics switches; without a feed they read their settings (absent: on).
    std::function<bool()> getConfigTrackAmplitudeEnabled, getConfigTrackFirebaseEnabled;
    std::function<void(bool)> setConfigTrackAmplitudeEnabled;

    // Whether the feed's picture cache holds a readable picture of that name; the feed fills it
    // when it is made.
    std::function<bool(const std::string& name)> hasCachedPicture;

    // The periodic pop-ups: a page change that counts towards the next pop-up.
    std::function<void()> popupActionEvent;

    // The message box a layer shows; null when the part cannot build one.
    std::function<KOVAS_Layer*(const KOVAS_MessageBoxRequest&)> createMessageBox;

    // The splash page and the debug preferences applied before it.
    std::function<void()> configDebugPrefs;
    std::function<engine::scene::Scene*()> createSplashScene;

    // Helpers that skip an unset slot, so callers need not test each one.
    int effect(const std::string& file) const { return playEffect ? playEffect(file) : -1; }
    static void call(const std::function<void()>& slot) {
        if (slot) slot();
    }
};

}  // namespace kovas
