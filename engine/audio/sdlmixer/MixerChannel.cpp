// Starting, stopping and ending the sound on one mixer channel; see MixerChannel.h.
#include "engine/audio/sdlmixer/MixerChannel.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine::audio::sdlmixer {

MixerChannel::MixerChannel(int index, EndedHandler onEnded)
    : index_(index), onEnded_(std::move(onEnded)) {}

bool MixerChannel::start(Mix_Chunk* chunk, int soundId, bool loop, float volume) {
    loop_ = loop;
    playingId_ = soundId;
    length_ = chunk->alen;
    position_ = 0;
    ended_ = false;
    Mix_Volume(index_, volumeSteps(volume));
    // The mixer drops a channel's hooks whenever its sound ends or halts, so every start
    // registers again, before the first buffer can be mixed.
    if (Mix_RegisterEffect(index_, &MixerChannel::mixHook, nullptr, this) == 0) return false;
    if (Mix_PlayChannel(index_, chunk, -1) < 0) {
        Mix_UnregisterAllEffects(index_);
        return false;
    }
    soundId_ = soundId;
    return true;
}

void MixerChannel::halt() {
    Mix_HaltChannel(index_);
    soundId_ = -1;
}

void MixerChannel::setLoop(bool loop) {
    loop_ = loop;
}

void MixerChannel::setVolume(float volume) {
    Mix_Volume(index_, volumeSteps(volume));
}

int MixerChannel::volumeSteps(float volume) {
    if (!(volume > 0.0f)) return 0;  // also catches NaN
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

void MixerChannel::mixHook(int /*channel*/, void* stream, int length, void* self) {
    static_cast<MixerChannel*>(self)->track(static_cast<std::uint8_t*>(stream),
                                            static_cast<std::size_t>(length));
}

// The mixer hands over the channel's data in order, wrapping at the chunk's end. Past the end of
// a pass that should not repeat, the data is replaced by silence (zero bytes: the device opens
// as signed 16-bit and Mix_OpenAudio allows no format change) until the main thread halts it.
void MixerChannel::track(std::uint8_t* stream, std::size_t length) {
    if (ended_) {
        std::memset(stream, 0, length);
        return;
    }
    if (loop_) {
        position_ = (position_ + length) % length_;
        return;
    }
    const std::size_t left = length_ - position_;
    if (length < left) {
        position_ += length;
        return;
    }
    std::memset(stream + left, 0, length - left);
    ended_ = true;
    onEnded_(playingId_);
}

}  // namespace engine::audio::sdlmixer
