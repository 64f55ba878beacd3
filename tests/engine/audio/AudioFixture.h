// Shared ground for the audio engine tests: real MP3 files in a temporary folder, the real
// mixer on SDL's dummy driver, captured log records, and waiting for sounds in real time.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioObserver.h"
#include "engine/audio/sdlmixer/MixerAudioEngine.h"
#include "engine/core/Log.h"

namespace engine::audio::testing {

// Every start and stop, in order, as the engine reported them.
class RecordingObserver : public AudioObserver {
  public:
    struct Event {
        enum Kind { Start, Finish, Stop } kind;
        int id;
        std::string file;
        bool loop = false;
        float volume = 0.0f;
        bool operator==(const Event&) const = default;
    };

    void onStart(int id, const std::string& file, bool loop, float volume) override;
    void onStop(int id, const std::string& file, StopReason reason) override;

    std::vector<Event> events;
};

class AudioFixture : public ::testing::Test {
  public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // Runs the main-thread queue as the director would each frame, until done() holds or the
    // real-time limit passes (the dummy driver plays in real time). Returns done().
    static bool pumpUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Pumps for at least the given real time.
    static void pumpFor(std::chrono::milliseconds duration);

  protected:
    void SetUp() override;
    void TearDown() override;

    // Fixture files: tones of 0.1 s and 0.3 s, and files that are not playable sound.
    static std::string shortTone() { return path("short.mp3"); }
    static std::string mediumTone() { return path("medium.mp3"); }
    static std::string path(const std::string& name) { return (folder() / name).string(); }
    static const std::filesystem::path& folder();

    std::size_t logged(core::LogCode code) const;
    // Warnings and errors of any code.
    std::size_t loggedTotal() const;

    std::unique_ptr<sdlmixer::MixerAudioEngine> engine;
    RecordingObserver observer;

  private:
    mutable std::mutex logMutex_;
    std::vector<core::LogRecord> records_;
};

}  // namespace engine::audio::testing
