// One SDL_mixer channel and the sound on it. The mixer loops every chunk endlessly and this
// channel's effect hook ends a non-looping sound by itself at the end of its pass, so the loop
// flag can change at any moment without a gap or a restart. Owned by MixerAudioEngine.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

struct Mix_Chunk;

namespace engine::audio::sdlmixer {

class MixerChannel {
  public:
    // Called on the audio thread with the sound's id when a non-looping sound has played out.
    using EndedHandler = std::function<void(int soundId)>;

    MixerChannel(int index, EndedHandler onEnded);
    MixerChannel(const MixerChannel&) = delete;
    MixerChannel& operator=(const MixerChannel&) = delete;

    // Main thread. False (with Mix_GetError set) when the mixer refuses the chunk.
    bool start(Mix_Chunk* chunk, int soundId, bool loop, float volume);
    void halt();
    void setLoop(bool loop);
    void setVolume(float volume);
    bool idle() const { return soundId_ < 0; }

    // The mixer's integer volume for a float volume in [0, 1].
    static int volumeSteps(float volume);

  private:
    static void mixHook(int channel, void* stream, int length, void* self);
    void track(std::uint8_t* stream, std::size_t length);

    const int index_;
    const EndedHandler onEnded_;
    int soundId_ = -1;  // main thread's view: who owns the channel until its end is handled

    // Audio thread's state. Written by start() only while the channel is silent; the mixer's
    // device lock, taken inside Mix_PlayChannel, publishes it to the audio thread.
    std::atomic<bool> loop_ = false;
    int playingId_ = -1;
    std::size_t length_ = 0;
    std::size_t position_ = 0;
    bool ended_ = false;
};

}  // namespace engine::audio::sdlmixer
