// The audio engine over SDL_mixer: every sound is a whole decoded chunk on its own mixer
// channel, music included; only effects stay decoded after they end. Channels grow on demand up to
// a cap, so overlapping effects never cut each other off. Big files (music) are decoded on a worker
// thread the first time and start a few frames later; the rest is main thread only. One instance at
// a time, since the mixer is global.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdlmixer/ChunkCache.h"
#include "engine/audio/sdlmixer/MixerChannel.h"

struct SDL_Thread;

namespace engine::audio::sdlmixer {

class MixerAudioEngine final : public AudioEngine {
  public:
    struct Options {
        int initialChannels = 16;
        // Past this many sounds at once a play is refused and logged; a scene never gets close.
        int maxChannels = 128;
        // Device buffer in sample frames: 1024 at 44.1 kHz is 23 ms, small enough for a tap's
        // sound to feel immediate, large enough not to crackle on slow devices.
        int bufferFrames = 1024;
        // Files up to this size decode inside play(), in a few milliseconds at most; bigger
        // ones on a worker, so no frame waits for a minute of music to decode.
        std::uintmax_t inlineDecodeBytes = 128 * 1024;
        // Decoded sounds bigger than this (music: a minute is 10 MB) are kept only while
        // something plays them; the next play decodes the file again, on a worker. Effects,
        // which repeat tap after tap, stay decoded.
        std::uint32_t keptDecodedBytes = 1024 * 1024;
    };

    // Opens the default device at 44.1 kHz stereo. When it cannot, the failure is logged once
    // and the engine stays usable: every play returns kInvalidId.
    MixerAudioEngine();
    explicit MixerAudioEngine(const Options& options);
    ~MixerAudioEngine() override;
    MixerAudioEngine(const MixerAudioEngine&) = delete;
    MixerAudioEngine& operator=(const MixerAudioEngine&) = delete;

    int play(const std::string& file, bool loop, float volume) override;
    void stop(int id) override;
    void setLoop(int id, bool loop) override;
    void setVolume(int id, float volume) override;
    void setFinishCallback(int id, FinishCallback callback) override;
    bool isLoop(int id) const override;
    float getVolume(int id) const override;
    AudioState getState(int id) const override;
    void pauseAll() override;
    void resumeAll() override;
    void stopAll() override;
    void uncache(const std::string& file) override;
    void end() override;
    bool reopen() override;
    void setFileResolver(FileResolver resolver) override;
    void addObserver(AudioObserver* observer) override;
    void removeObserver(AudioObserver* observer) override;

    bool isOpen() const { return open_; }
    int channelCount() const { return static_cast<int>(channels_.size()); }

  private:
    static constexpr int kNoChannel = -1;  // still being decoded

    struct Sound {
        std::string file;
        std::string path;                  // as resolved, the cache's key
        std::shared_ptr<Mix_Chunk> chunk;  // keeps the data alive after an uncache
        int channel;
        bool loop;
        float volume;
        AudioState state;
        FinishCallback onFinish;
    };

    struct Decoded {
        std::shared_ptr<Mix_Chunk> chunk;
        std::string error;
    };

    bool open();
    std::string fullPath(const std::string& file) const;
    bool decodesOnAWorker(const std::string& path) const;
    int playOnceDecoded(const std::string& file, const std::string& path, bool loop, float volume);
    // Main thread: a worker's decode of `path` is done; its waiting sounds start.
    void landed(const std::string& path, int generation, const Decoded& decoded);
    bool startOnChannel(int id, std::shared_ptr<Mix_Chunk> chunk, bool announced);
    // The decoded data of `path` from the cache or from a sound playing music of it; null when
    // neither.
    std::shared_ptr<Mix_Chunk> decodedAtHand(const std::string& path) const;
    // Caches what is small enough to keep.
    void keepIfSmall(const std::string& path, const std::shared_ptr<Mix_Chunk>& chunk);
    // An idle channel, growing the mixer's count when all are busy; -1 at the cap.
    int freeChannel();
    void addChannels(int count);
    // Main thread, a frame after the audio thread saw the sound play out.
    void finish(int id);
    void release(int id, StopReason reason);
    template <typename Call>
    void notify(Call&& call);
    Sound* find(int id);
    const Sound* find(int id) const;

    Options options_;
    bool open_ = false;
    int nextId_ = 0;
    std::map<int, Sound> sounds_;
    std::vector<std::unique_ptr<MixerChannel>> channels_;
    ChunkCache cache_;
    std::map<std::string, SDL_Thread*> decoding_;  // by path, one worker per file
    int generation_ = 0;                           // counts end() calls
    FileResolver resolver_;
    std::vector<AudioObserver*> observers_;
    // Finish notices still queued for the main thread check this before touching the engine.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace engine::audio::sdlmixer
