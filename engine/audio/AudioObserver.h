// Watches every sound the audio engine starts and stops, so a test (or a debug overlay) can tell
// which sounds a scene played. Called on the main thread; the engine does not own observers.
#pragma once

#include <string>

namespace engine::audio {

enum class StopReason {
    Finished,  // played to its end by itself
    Stopped,   // cut short by stop(), stopAll() or end()
};

class AudioObserver {
  public:
    virtual ~AudioObserver() = default;

    // `file` is the name as the caller gave it to play(), before resolution.
    virtual void onStart(int id, const std::string& file, bool loop, float volume) = 0;
    virtual void onStop(int id, const std::string& file, StopReason reason) = 0;
};

}  // namespace engine::audio
