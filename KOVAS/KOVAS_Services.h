// The hooks through which the app shell reaches the parts of the game that are built on top of
// it: the sound wrapper, the promotion feed, the pop-up manager, the information panel, the
// message box and the splash page. Each part fills its slots when it starts; an empty slot is a
// step that is skipped. Main thread only.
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

// What a layer asks of the message box when it shows one.
struct KOVAS_MessageBoxRequest {
    std::string text;
    int autoCloseSeconds = 0;  // 1 or more: a box that closes itself, without buttons
    std::string autoCloseLabel;
    bool autoClose = false;
    // The box calls these on its owner: owner->eventCloseMessageBox / eventTimeoutMessageBox.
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

    // The periodic pop-ups: a page change that counts towards the next pop-up.
    std::function<void()> popupActionEvent;

    // Overlays a page or layer creates; null when the part cannot build one.
    std::function<KOVAS_Layer*()> createInfoPanel;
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
