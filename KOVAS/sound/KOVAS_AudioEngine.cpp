// Music and effects over the engine's player, with the list of effects still playing.
#include "KOVAS/sound/KOVAS_AudioEngine.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdlmixer/MixerAudioEngine.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"

namespace kovas {

// Plays music and effects through one shared player, keeping the current track's id and the ids of
// running effects. An effect enters the list when it starts and leaves it when it ends or is
// stopped. Volumes are remembered here and applied to each new sound, because the player sets them
// per id.
KOVAS_AudioEngine* KOVAS_AudioEngine::sharedInstance() {
    static KOVAS_AudioEngine* instance = new KOVAS_AudioEngine();
    return instance;
}

KOVAS_AudioEngine::KOVAS_AudioEngine()
    : player_(std::make_unique<engine::audio::sdlmixer::MixerAudioEngine>()) {
    player_->setFileResolver([](const std::string& file) {
        std::string path = engine::storage::FileUtils::getInstance().fullPathForFilename(file);
        // An unresolved name is passed on unchanged, so the player still gets the name that was
        // asked for.
        return path.empty() ? file : path;
    });
}

KOVAS_AudioEngine::~KOVAS_AudioEngine() = default;

int KOVAS_AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    // The old track is stopped while its id is still known; the next line overwrites it.
    player_->stop(musicId_);
    musicId_ = player_->play(file, loop, 1.0f);
    player_->setLoop(musicId_, loop);
    // The track is started at full level, so the remembered one, 0.3 unless changed, is applied
    // straight after.
    player_->setVolume(musicId_, musicVolume_);
    return musicId_;
}

void KOVAS_AudioEngine::stopBackgroundMusic() {
    player_->stop(musicId_);
}

void KOVAS_AudioEngine::setBackgroundMusicVolume(float volume) {
    player_->setVolume(musicId_, volume);
    musicVolume_ = volume;
}

// Read at every start, so a change counts from the next effect on; an absent setting means effects
// are on.
bool KOVAS_AudioEngine::effectsDisabled() {
    return engine::storage::SettingsStore::getInstance().getBool("SFX_DISABLED", false);
}

int KOVAS_AudioEngine::playEffect(const std::string& file) {
    if (effectsDisabled()) return -1;
    return playEffect(file, false);
}

int KOVAS_AudioEngine::playEffect(const std::string& file, bool loop) {
    if (effectsDisabled()) return -1;
    const int id = player_->play(file, false, 1.0f);
    // A failed start (logged by the player) is never listed: the list holds what plays, and
    // every start walks it.
    if (id < 0) return -1;
    effectIds_.push_back(id);
    for (int each : effectIds_)
        player_->setVolume(each, effectsVolume_);
    player_->setLoop(id, loop);
    player_->setFinishCallback(id,
                               [this](int ended, const std::string&) { removeIdFromList(ended); });
    return id;
}

void KOVAS_AudioEngine::setEffectsVolume(float volume) {
    for (int id : effectIds_)
        player_->setVolume(id, volume);
    effectsVolume_ = volume;
}

// Does nothing for an id that is not listed, so removing an effect twice is harmless.
void KOVAS_AudioEngine::removeIdFromList(int id) {
    std::erase(effectIds_, id);
}

void KOVAS_AudioEngine::stopEffect(int id) {
    player_->stop(id);
    removeIdFromList(id);
}

void KOVAS_AudioEngine::stopAllEffects() {
    for (int id : effectIds_)
        player_->stop(id);
    effectIds_.clear();
}

void KOVAS_AudioEngine::unloadEffect(const std::string& file) {
    player_->uncache(file);
}

}  // namespace kovas
