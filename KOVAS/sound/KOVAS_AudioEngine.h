// The one place the game makes sound through: one background music track at a time and any
// number of overlapping effects, whose ids are kept so one effects volume reaches them all.
// Honours "SFX_DISABLED" for every effect; music switches are the callers' business. Main
// thread only; created on first use and never destroyed.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine::audio {
class AudioEngine;
}

namespace kovas {

class KOVAS_AudioEngine {
  public:
    static KOVAS_AudioEngine* sharedInstance();

    virtual ~KOVAS_AudioEngine();

    // The engine's player every sound goes to, opened on the default device at the first use
    // with asset names resolved along the search path. The app pauses, resumes and ends all
    // sound on it directly; tests watch it with an observer.
    engine::audio::AudioEngine* getPlayer() const { return player_.get(); }

    int playBackgroundMusic(const std::string& file, bool loop);
    // Stops the track; its id stays stored.
    void stopBackgroundMusic();
    // Stored for the next track as well, so it may be set before any music plays.
    void setBackgroundMusicVolume(float volume);

    // -1, and nothing plays, while "SFX_DISABLED" is set.
    int playEffect(const std::string& file);
    int playEffect(const std::string& file, bool loop);
    void setEffectsVolume(float volume);
    void removeIdFromList(int id);
    void stopEffect(int id);
    // Empties the list, ids that already ended included.
    void stopAllEffects();
    void unloadEffect(const std::string& file);

    int getMusicId() const { return musicId_; }
    float getEffectsVolume() const { return effectsVolume_; }
    float getMusicVolume() const { return musicVolume_; }
    const std::vector<int>& getEffectIds() const { return effectIds_; }

  private:
    KOVAS_AudioEngine();
    static bool effectsDisabled();

    int musicId_ = -1;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 0.3f;
    std::vector<int> effectIds_;

    std::unique_ptr<engine::audio::AudioEngine> player_;
};

}  // namespace kovas
