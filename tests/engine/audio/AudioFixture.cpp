// Fixture files, log capture and real-time waiting for the audio engine tests.
#include "tests/engine/audio/AudioFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "tests/engine/audio/Mp3Tone.h"

namespace engine::audio::testing {

namespace {

// One folder serves the whole suite. It is set before the first test and deleted after the last,
// so tests must not change the files in it.
std::filesystem::path g_folder;

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    // The stream is a temporary and closes at the end of this statement, so the bytes are written
    // out before the function returns.
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

void RecordingObserver::onStart(int id, const std::string& file, bool loop, float volume) {
    events.push_back({Event::Start, id, file, loop, volume});
}

void RecordingObserver::onStop(int id, const std::string& file, StopReason reason) {
    // Any reason other than Finished is recorded as Stop. Loop and volume are not part of a stop
    // and keep their defaults.
    events.push_back({reason == StopReason::Finished ? Event::Finish : Event::Stop, id, file});
}

void AudioFixture::SetUpTestSuite() {
    std::string pattern = (std::filesystem::temp_directory_path() / "audio_test_XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so the pattern holds the real path
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    g_folder = pattern;
    ASSERT_TRUE(writeToneMp3(g_folder / "short.mp3", 0.1)) << "lame must be installed";
    ASSERT_TRUE(writeToneMp3(g_folder / "medium.mp3", 0.3));
    writeFile(g_folder / "notes.txt", "a shopping list, not a sound\n");
    writeFile(g_folder / "garbage.mp3", std::string(4096, '\x5a'));
    writeFile(g_folder / "empty.mp3", "");
}

void AudioFixture::TearDownTestSuite() {
    // The overload with an error code does not throw, so a file that cannot be deleted does not
    // fail the suite.
    std::error_code error;
    std::filesystem::remove_all(g_folder, error);
}

const std::filesystem::path& AudioFixture::folder() {
    return g_folder;
}

void AudioFixture::SetUp() {
    // The sink goes in before the engine is made, so messages from opening it are recorded too.
    // The lock covers records that arrive from other threads.
    core::setLogSink([this](const core::LogRecord& record) {
        std::lock_guard lock(logMutex_);
        records_.push_back(record);
    });
    engine = std::make_unique<sdlmixer::MixerAudioEngine>();
    ASSERT_TRUE(engine->isOpen()) << "the dummy audio driver should always open";
    engine->addObserver(&observer);
}

void AudioFixture::TearDown() {
    // The engine goes first, and then the tasks still queued are run so that none reach the next
    // test. The sink comes off last: it points to this fixture and has to be removed before the
    // fixture is gone.
    engine.reset();
    core::MainThreadQueue::shared().runPending();
    core::setLogSink(nullptr);
}

// Queued callbacks run here, on the calling thread, before each check. The condition is tested
// before the deadline, so it gets at least one try even with a limit of zero.
bool AudioFixture::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        core::MainThreadQueue::shared().runPending();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void AudioFixture::pumpFor(std::chrono::milliseconds duration) {
    const auto until = std::chrono::steady_clock::now() + duration;
    // The condition is just the clock. The limit is double the duration, 200 ms for 100, so that
    // the condition normally ends the wait.
    pumpUntil([&] { return std::chrono::steady_clock::now() >= until; }, duration * 2);
}

std::size_t AudioFixture::logged(core::LogCode code) const {
    std::lock_guard lock(logMutex_);
    return std::count_if(records_.begin(), records_.end(),
                         [&](const core::LogRecord& r) { return r.code == code; });
}

std::size_t AudioFixture::loggedTotal() const {
    std::lock_guard lock(logMutex_);
    // Only warnings and errors count towards this total; records of other levels are left out.
    return std::count_if(records_.begin(), records_.end(), [](const core::LogRecord& r) {
        return r.level == core::LogLevel::Warning || r.level == core::LogLevel::Error;
    });
}

}  // namespace engine::audio::testing
