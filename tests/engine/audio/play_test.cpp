// Starting sounds: ids, files that cannot play, channel growth and its cap, a device that will
// not open, and shutting down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/core/MainThreadQueue.h"
#include "tests/engine/audio/AudioFixture.h"

namespace engine::audio::testing {
namespace {

using PlayTest = AudioFixture;

TEST_F(PlayTest, EachPlayGetsItsOwnIdEvenForTheSameFile) {
    const int first = engine->play(shortTone(), false, 1.0f);
    const int second = engine->play(shortTone(), false, 1.0f);
    EXPECT_GE(first, 0);
    EXPECT_GE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(engine->getState(first), AudioState::Playing);

    // Stopping goes by id, not by file: the other play of the same tone carries on.
    engine->stop(first);
    EXPECT_EQ(engine->getState(first), AudioState::Stopped);
    EXPECT_EQ(engine->getState(second), AudioState::Playing);
    EXPECT_EQ(loggedTotal(), 0u);
}

struct Unplayable {
    const char* name;
};

class UnplayableTest : public AudioFixture, public ::testing::WithParamInterface<Unplayable> {};

TEST_P(UnplayableTest, ReturnsMinusOneWithOneLogLineAndTheIdStaysHarmless) {
    const int id = engine->play(path(GetParam().name), false, 1.0f);
    EXPECT_EQ(id, AudioEngine::kInvalidId);
    EXPECT_EQ(logged(core::LogCode::AudioPlayFailed), 1u);
    // The total equals the count for the one code, so the failure raises no second record under
    // another code.
    EXPECT_EQ(loggedTotal(), 1u);
    EXPECT_TRUE(observer.events.empty());

    // Callers may use a returned id without checking it. The setters must accept the invalid id
    // and do nothing, and the getters answer Stopped, false and 0.
    engine->stop(id);
    engine->setLoop(id, true);
    engine->setVolume(id, 0.5f);
    engine->setFinishCallback(id, [](int, const std::string&) { FAIL(); });
    EXPECT_EQ(engine->getState(id), AudioState::Stopped);
    EXPECT_FALSE(engine->isLoop(id));
    EXPECT_EQ(engine->getVolume(id), 0.0f);
    EXPECT_GE(engine->play(shortTone(), false, 1.0f), 0) << "a failure must not break the engine";
}

INSTANTIATE_TEST_SUITE_P(Files, UnplayableTest,
                         ::testing::Values(Unplayable{"missing.mp3"}, Unplayable{"notes.txt"},
                                           Unplayable{"garbage.mp3"}, Unplayable{"empty.mp3"}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // Test names may not contain a dot, so the extension is cut:
                             // "missing.mp3" becomes "missing".
                             return name.substr(0, name.find('.'));
                         });

TEST_F(PlayTest, ManyOverlappingEffectsAllStartAndAllFinish) {
    constexpr int kSounds = 40;  // the mixer opens with 8 channels and the engine with 16
    std::set<int> ids;
    std::set<int> finished;
    for (int i = 0; i < kSounds; ++i) {
        // The 0.3 s tone lets all 40 sounds overlap. At this volume each peaks near 320, roughly
        // 12800 together, which stays within the 16-bit range.
        const int id = engine->play(mediumTone(), false, 0.02f);
        ASSERT_GE(id, 0);
        ids.insert(id);
        engine->setFinishCallback(id, [&](int done, const std::string&) { finished.insert(done); });
    }
    // A set drops duplicates, so a size of 40 proves that no id was handed out twice while the
    // sounds overlapped.
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kSounds));
    EXPECT_GE(engine->channelCount(), kSounds);
    for (int id : ids)
        EXPECT_EQ(engine->getState(id), AudioState::Playing);

    ASSERT_TRUE(pumpUntil([&] { return finished.size() == ids.size(); }));
    EXPECT_EQ(finished, ids);
    EXPECT_EQ(loggedTotal(), 0u);
}

TEST_F(PlayTest, AtTheChannelCapAPlayIsRefusedAndLoggedUntilAChannelFrees) {
    // Assigning alone would build the new engine before destroying the old one, and both would
    // then hold SDL_mixer's global state at once. The reset closes the old one first.
    engine.reset();
    engine = std::make_unique<sdlmixer::MixerAudioEngine>(
        sdlmixer::MixerAudioEngine::Options{.initialChannels = 2, .maxChannels = 4});
    std::vector<int> ids;
    // Looped sounds never free their channel by themselves, so the four plays grow the engine from
    // 2 channels to its cap of 4 and keep it full.
    for (int i = 0; i < 4; ++i)
        ids.push_back(engine->play(mediumTone(), true, 0.02f));
    for (int id : ids)
        EXPECT_GE(id, 0);

    EXPECT_EQ(engine->play(shortTone(), false, 1.0f), AudioEngine::kInvalidId);
    EXPECT_EQ(logged(core::LogCode::AudioChannelsExhausted), 1u);
    EXPECT_EQ(engine->channelCount(), 4);
    for (int id : ids)
        EXPECT_EQ(engine->getState(id), AudioState::Playing) << "none cut off";

    // stop() frees the channel at once: the next play succeeds without the main-thread queue
    // having run in between.
    engine->stop(ids[1]);
    EXPECT_GE(engine->play(shortTone(), false, 1.0f), 0);
}

TEST_F(PlayTest, WithoutADeviceEveryPlayFailsAfterOneLogLine) {
    engine.reset();
    // Copied into a string because setenv() may invalidate the pointer that getenv() returned.
    const std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    engine = std::make_unique<sdlmixer::MixerAudioEngine>();
    // The device is opened in the constructor, so the variable can be put back straight away,
    // before any check, and later tests find their driver again.
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);

    EXPECT_FALSE(engine->isOpen());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(engine->play(shortTone(), false, 1.0f), -1);
    engine->pauseAll();
    engine->resumeAll();
    engine->stopAll();
    engine->uncache(shortTone());
    engine->end();
    // Opening logs the one record. The three refused plays and the calls after them add nothing,
    // as the total shows.
    EXPECT_EQ(logged(core::LogCode::AudioOpenFailed), 1u);
    EXPECT_EQ(loggedTotal(), 1u);
}

TEST_F(PlayTest, EndStopsEverythingAndLaterPlaysFail) {
    const int music = engine->play(mediumTone(), true, 0.3f);
    ASSERT_GE(music, 0);
    engine->end();

    // Checked without pumping: end() reports the stop of the looping music before it returns.
    EXPECT_EQ(observer.events.back(),
              (RecordingObserver::Event{RecordingObserver::Event::Stop, music, mediumTone()}));
    EXPECT_EQ(engine->getState(music), AudioState::Stopped);
    EXPECT_EQ(engine->play(shortTone(), false, 1.0f), AudioEngine::kInvalidId);
}

// An app made anew in the same process opens the ended player again; a player that is open
// is left as it is, its sounds playing on.
TEST_F(PlayTest, ReopenAfterEndPlaysAgainAndLeavesAnOpenPlayerAlone) {
    const int before = engine->play(mediumTone(), true, 0.3f);
    ASSERT_GE(before, 0);
    // Reopening an open player counts as success and must not restart the device, which would cut
    // off the music.
    EXPECT_TRUE(engine->reopen());
    EXPECT_EQ(engine->getState(before), AudioState::Playing);

    engine->end();
    EXPECT_EQ(engine->play(shortTone(), false, 1.0f), AudioEngine::kInvalidId);
    EXPECT_TRUE(engine->reopen());
    EXPECT_TRUE(engine->isOpen());
    for (int i = 0; i < 3; ++i) {
        const int again = engine->play(shortTone(), false, 1.0f);
        EXPECT_GE(again, 0);
        EXPECT_EQ(engine->getState(again), AudioState::Playing);
    }
    // The play refused between end() and reopen() was silent too; it returned the invalid id
    // without a record.
    EXPECT_EQ(loggedTotal(), 0u);
}

TEST_F(PlayTest, AFinishNoticeStillQueuedWhenTheEngineGoesAwayIsDropped) {
    bool called = false;
    const int id = engine->play(shortTone(), false, 1.0f);
    engine->setFinishCallback(id, [&](int, const std::string&) { called = true; });
    // Wait for the audio thread's notice without running it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The queue is only looked at, never run, so the notice stays pending. The deadline keeps a
    // lost notice from hanging the test, and the assertion after the loop tells the two outcomes
    // apart.
    while (core::MainThreadQueue::shared().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(core::MainThreadQueue::shared().empty());

    // The queued notice now outlives its engine. Running it must neither touch the destroyed
    // object nor reach the callback.
    engine.reset();
    core::MainThreadQueue::shared().runPending();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine::audio::testing
