// SDL_mixer backend of the audio engine; see MixerAudioEngine.h. The audio thread only ever
// reports "this sound played out" through MainThreadQueue; all bookkeeping stays on the main
// thread.
#include "engine/audio/sdlmixer/MixerAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/storage/FileUtils.h"

namespace engine::audio::sdlmixer {

namespace {

constexpr const char* kTag = "audio";
constexpr int kFrequency = 44100;
constexpr int kStereo = 2;

}  // namespace

MixerAudioEngine::MixerAudioEngine() : MixerAudioEngine(Options{}) {}

MixerAudioEngine::MixerAudioEngine(const Options& options) : options_(options) {
    options_.maxChannels = std::max(options_.maxChannels, 1);
    options_.initialChannels = std::clamp(options_.initialChannels, 1, options_.maxChannels);
    open_ = open();
}

MixerAudioEngine::~MixerAudioEngine() {
    end();
}

bool MixerAudioEngine::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        core::logError(core::LogCode::AudioOpenFailed, kTag,
                       std::string("no audio device, the game stays silent: ") + SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kStereo, options_.bufferFrames) != 0) {
        core::logError(
            core::LogCode::AudioOpenFailed, kTag,
            std::string("cannot open the audio device, the game stays silent: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    addChannels(options_.initialChannels);
    return true;
}

int MixerAudioEngine::play(const std::string& file, bool loop, float volume) {
    if (!open_) return kInvalidId;
    const std::string path = fullPath(file);
    std::shared_ptr<Mix_Chunk> chunk = decodedAtHand(path);
    // While a worker decodes, the main thread would wait its turn: every cold file goes there.
    if (!chunk && (!decoding_.empty() || decodesOnAWorker(path)))
        return playOnceDecoded(file, path, loop, volume);
    if (!chunk) {
        std::string error;
        chunk = ChunkCache::decode(path, error);
        if (!chunk) {
            core::logWarning(core::LogCode::AudioPlayFailed, kTag,
                             "cannot play " + file + ": " + error);
            return kInvalidId;
        }
        keepIfSmall(path, chunk);
    }
    const int id = nextId_++;
    sounds_.emplace(
        id, Sound{file, path, nullptr, kNoChannel, loop, volume, AudioState::Playing, nullptr});
    if (!startOnChannel(id, std::move(chunk), false)) return kInvalidId;
    notify([&](AudioObserver& o) { o.onStart(id, file, loop, volume); });
    return id;
}

// A file this big takes milliseconds to decode (a minute of music about 30): more than a
// frame can spare on the main thread. Effects are smaller and start in the same frame.
bool MixerAudioEngine::decodesOnAWorker(const std::string& path) const {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    // A sound inside the package has no size on disk; its stream knows it.
    if (error) {
        SDL_RWops* stream = storage::FileUtils::getInstance().openStream(path);
        if (!stream) return false;
        const Sint64 streamSize = SDL_RWsize(stream);
        SDL_RWclose(stream);
        if (streamSize < 0) return false;
        size = static_cast<std::uintmax_t>(streamSize);
    }
    return size > options_.inlineDecodeBytes;
}

// The sound counts as playing from now on (observers hear of it at once); it reaches the
// mixer in the frame after its data is decoded.
int MixerAudioEngine::playOnceDecoded(const std::string& file, const std::string& path, bool loop,
                                      float volume) {
    const int id = nextId_++;
    sounds_.emplace(
        id, Sound{file, path, nullptr, kNoChannel, loop, volume, AudioState::Playing, nullptr});
    if (!decoding_.count(path)) {
        auto* job = new std::function<void()>(
            [this, path, generation = generation_, alive = std::weak_ptr(alive_)] {
                auto decoded = std::make_shared<Decoded>();
                decoded->chunk = ChunkCache::decode(path, decoded->error);
                core::MainThreadQueue::shared().post([this, path, generation, alive, decoded] {
                    if (alive.lock()) landed(path, generation, *decoded);
                });
            });
        // An SDL thread, so that SDL frees the error text the decoder may leave on it.
        SDL_Thread* worker = SDL_CreateThread(
            [](void* data) {
                std::unique_ptr<std::function<void()>> run(
                    static_cast<std::function<void()>*>(data));
                (*run)();
                return 0;
            },
            "sound decode", job);
        if (!worker) {
            delete job;
            core::logWarning(core::LogCode::AudioPlayFailed, kTag,
                             "cannot start a decoder for " + file + ": " + SDL_GetError());
            sounds_.erase(id);
            return kInvalidId;
        }
        decoding_.emplace(path, worker);
    }
    notify([&](AudioObserver& o) { o.onStart(id, file, loop, volume); });
    return id;
}

void MixerAudioEngine::landed(const std::string& path, int generation, const Decoded& decoded) {
    if (generation != generation_) return;  // ended since; end() joined the worker
    if (auto it = decoding_.find(path); it != decoding_.end()) {
        SDL_WaitThread(it->second, nullptr);  // it has posted this and returns at once
        decoding_.erase(it);
    }
    if (decoded.chunk) keepIfSmall(path, decoded.chunk);
    std::vector<int> waiting;
    for (const auto& [id, sound] : sounds_)
        if (sound.channel == kNoChannel && sound.path == path) waiting.push_back(id);
    for (int id : waiting) {
        if (!decoded.chunk) {
            core::logWarning(core::LogCode::AudioPlayFailed, kTag,
                             "cannot play " + sounds_.at(id).file + ": " + decoded.error);
            release(id, StopReason::Stopped);
            continue;
        }
        startOnChannel(id, decoded.chunk, true);
    }
}

std::shared_ptr<Mix_Chunk> MixerAudioEngine::decodedAtHand(const std::string& path) const {
    if (std::shared_ptr<Mix_Chunk> cached = cache_.find(path)) return cached;
    // Only what the cache would not keep: an uncached effect is read again, as asked.
    for (const auto& [id, sound] : sounds_)
        if (sound.chunk && sound.path == path && sound.chunk->alen > options_.keptDecodedBytes)
            return sound.chunk;
    return nullptr;
}

void MixerAudioEngine::keepIfSmall(const std::string& path,
                                   const std::shared_ptr<Mix_Chunk>& chunk) {
    if (chunk->alen <= options_.keptDecodedBytes) cache_.put(path, chunk);
}

// On failure the sound goes: stopped for observers that have heard it start (`announced`),
// silently otherwise.
bool MixerAudioEngine::startOnChannel(int id, std::shared_ptr<Mix_Chunk> chunk, bool announced) {
    Sound& sound = sounds_.at(id);
    const int channel = freeChannel();
    if (channel < 0) {
        core::logWarning(core::LogCode::AudioChannelsExhausted, kTag,
                         "all " + std::to_string(channelCount()) +
                             " mixer channels are busy, not playing " + sound.file);
        announced ? release(id, StopReason::Stopped) : static_cast<void>(sounds_.erase(id));
        return false;
    }
    if (!channels_[channel]->start(chunk.get(), id, sound.loop, sound.volume)) {
        core::logWarning(core::LogCode::AudioPlayFailed, kTag,
                         "the mixer refused " + sound.file + ": " + Mix_GetError());
        announced ? release(id, StopReason::Stopped) : static_cast<void>(sounds_.erase(id));
        return false;
    }
    sound.chunk = std::move(chunk);
    sound.channel = channel;
    if (sound.state == AudioState::Paused) Mix_Pause(channel);
    return true;
}

void MixerAudioEngine::stop(int id) {
    if (find(id)) release(id, StopReason::Stopped);
}

void MixerAudioEngine::setLoop(int id, bool loop) {
    if (Sound* sound = find(id)) {
        sound->loop = loop;
        if (sound->channel != kNoChannel) channels_[sound->channel]->setLoop(loop);
    }
}

void MixerAudioEngine::setVolume(int id, float volume) {
    if (Sound* sound = find(id)) {
        sound->volume = volume;
        if (sound->channel != kNoChannel) channels_[sound->channel]->setVolume(volume);
    }
}

void MixerAudioEngine::setFinishCallback(int id, FinishCallback callback) {
    if (Sound* sound = find(id)) sound->onFinish = std::move(callback);
}

bool MixerAudioEngine::isLoop(int id) const {
    const Sound* sound = find(id);
    return sound && sound->loop;
}

float MixerAudioEngine::getVolume(int id) const {
    const Sound* sound = find(id);
    return sound ? sound->volume : 0.0f;
}

AudioState MixerAudioEngine::getState(int id) const {
    const Sound* sound = find(id);
    return sound ? sound->state : AudioState::Stopped;
}

void MixerAudioEngine::pauseAll() {
    if (!open_) return;
    // SDL_mixer marks a channel paused with the current tick count, so at tick 0 (the first
    // millisecond after SDL started, or the 32-bit wrap) the pause would silently not happen.
    while (SDL_GetTicks() == 0)
        SDL_Delay(1);
    Mix_Pause(-1);
    for (auto& [id, sound] : sounds_) {
        if (sound.state == AudioState::Playing) sound.state = AudioState::Paused;
    }
}

void MixerAudioEngine::resumeAll() {
    if (!open_) return;
    Mix_Resume(-1);
    for (auto& [id, sound] : sounds_) {
        if (sound.state == AudioState::Paused) sound.state = AudioState::Playing;
    }
}

void MixerAudioEngine::stopAll() {
    while (!sounds_.empty())
        release(sounds_.begin()->first, StopReason::Stopped);
}

void MixerAudioEngine::uncache(const std::string& file) {
    cache_.drop(fullPath(file));
}

void MixerAudioEngine::end() {
    if (!open_) return;
    // Decodes still running finish first; what they post is dropped as of another generation.
    for (auto& [path, worker] : decoding_)
        SDL_WaitThread(worker, nullptr);
    decoding_.clear();
    ++generation_;
    stopAll();
    cache_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Only now: until the device closed, the audio thread could still be inside a channel.
    channels_.clear();
    open_ = false;
}

bool MixerAudioEngine::reopen() {
    if (!open_) open_ = open();
    return open_;
}

void MixerAudioEngine::setFileResolver(FileResolver resolver) {
    resolver_ = std::move(resolver);
}

void MixerAudioEngine::addObserver(AudioObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
        observers_.push_back(observer);
    }
}

void MixerAudioEngine::removeObserver(AudioObserver* observer) {
    std::erase(observers_, observer);
}

std::string MixerAudioEngine::fullPath(const std::string& file) const {
    const std::string resolved = resolver_ ? resolver_(file) : file;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(resolved, error);
    return error ? resolved : absolute.lexically_normal().string();
}

int MixerAudioEngine::freeChannel() {
    const auto idle = std::find_if(channels_.begin(), channels_.end(),
                                   [](const auto& channel) { return channel->idle(); });
    if (idle != channels_.end()) return static_cast<int>(idle - channels_.begin());
    const int count = channelCount();
    if (count >= options_.maxChannels) return -1;
    addChannels(std::min(options_.maxChannels, count * 2) - count);
    return channelCount() > count ? count : -1;
}

void MixerAudioEngine::addChannels(int count) {
    const int total = Mix_AllocateChannels(channelCount() + count);
    MixerChannel::EndedHandler onEnded = [this, alive = std::weak_ptr(alive_)](int id) {
        core::MainThreadQueue::shared().post([this, alive, id] {
            if (alive.lock()) finish(id);
        });
    };
    while (channelCount() < total) {
        channels_.push_back(std::make_unique<MixerChannel>(channelCount(), onEnded));
    }
}

void MixerAudioEngine::finish(int id) {
    Sound* sound = find(id);
    if (!sound) return;  // stopped while the notice was queued
    FinishCallback onFinish = std::move(sound->onFinish);
    const std::string file = sound->file;
    release(id, StopReason::Finished);
    if (onFinish) onFinish(id, file);
}

void MixerAudioEngine::release(int id, StopReason reason) {
    auto node = sounds_.extract(id);
    Sound& sound = node.mapped();
    if (sound.channel != kNoChannel) channels_[sound.channel]->halt();
    notify([&](AudioObserver& o) { o.onStop(id, sound.file, reason); });
}

// Observers may add or remove observers from inside a call; one removed meanwhile is skipped.
template <typename Call>
void MixerAudioEngine::notify(Call&& call) {
    const std::vector<AudioObserver*> snapshot = observers_;
    for (AudioObserver* observer : snapshot) {
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) {
            call(*observer);
        }
    }
}

MixerAudioEngine::Sound* MixerAudioEngine::find(int id) {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : &it->second;
}

const MixerAudioEngine::Sound* MixerAudioEngine::find(int id) const {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : &it->second;
}

}  // namespace engine::audio::sdlmixer
