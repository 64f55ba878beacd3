// The one player of sounds: background music and effects alike are started by file name and
// come back as an id. Main thread only; finish callbacks and observer calls arrive there too.
// Backends live in subfolders (sdlmixer/); nothing here knows which one is running.
#pragma once

#include <functional>
#include <string>

#include "engine/audio/AudioObserver.h"

namespace engine::audio {

enum class AudioState {
    Stopped,  // ended, stopped, never started, or the failure id -1
    Playing,
    Paused,
};

class AudioEngine {
  public:
    // Called once with (id, file) when a sound reaches its end by itself, never when stopped.
    using FinishCallback = std::function<void(int id, const std::string& file)>;
    // Turns the game's file name into the path to open; the cache is keyed by the result.
    using FileResolver = std::function<std::string(const std::string& file)>;

    static constexpr int kInvalidId = -1;

    virtual ~AudioEngine() = default;

    // Starts the file and returns its id (>= 0), or kInvalidId when it cannot play; the reason
    // is logged. An effect's decoded data stays cached for the next play; a backend may keep
    // long music decoded only while it plays.
    virtual int play(const std::string& file, bool loop, float volume) = 0;

    // Every per-id call below ignores ids that are not playing, kInvalidId included.
    virtual void stop(int id) = 0;
    // Takes effect at the end of the current pass, without a gap or a restart.
    virtual void setLoop(int id, bool loop) = 0;
    // The value given is kept as is (the game mutes with 0.0001), whatever steps the backend has.
    virtual void setVolume(int id, float volume) = 0;
    virtual void setFinishCallback(int id, FinishCallback callback) = 0;
    virtual bool isLoop(int id) const = 0;
    virtual float getVolume(int id) const = 0;  // 0 for ids that are not playing
    virtual AudioState getState(int id) const = 0;

    // Sounds started while paused play at once; resumeAll resumes only what pauseAll paused.
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void stopAll() = 0;

    // Drops the cached data of a file; sounds already playing it finish normally and the next
    // play reads the file again.
    virtual void uncache(const std::string& file) = 0;
    // Stops everything and closes the device; afterwards every play returns kInvalidId.
    virtual void end() = 0;
    // Opens the device again after end() (the app made anew in the same process, as a
    // second library load on Android does); nothing when open. True when the device is open.
    virtual bool reopen() = 0;

    virtual void setFileResolver(FileResolver resolver) = 0;
    virtual void addObserver(AudioObserver* observer) = 0;
    virtual void removeObserver(AudioObserver* observer) = 0;
};

}  // namespace engine::audio
