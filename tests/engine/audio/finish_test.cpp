// How sounds end: by themselves (finish callback on the main thread), by stop (no callback),
// never while looping, and not while paused.
#include <gtest/gtest.h>

#include <thread>

#include "tests/engine/audio/AudioFixture.h"

namespace engine::audio::testing {
namespace {

using Event = RecordingObserver::Event;
using FinishTest = AudioFixture;

// What the latest finish callback delivered, with a running count; an id of -1 and zero calls mean
// that none has come.
struct Finish {
    int id = -1;
    std::string file;
    std::thread::id thread;
    int calls = 0;
};

// The callback keeps a reference, so the Finish must outlive every pump that could run it. The old
// count is read before the whole struct is replaced, so calls goes 0, 1, 2 while the other fields
// show the latest call.
AudioEngine::FinishCallback recordInto(Finish& finish) {
    return [&finish](int id, const std::string& file) {
        finish = {id, file, std::this_thread::get_id(), finish.calls + 1};
    };
}

TEST_F(FinishTest, ASoundThatEndsByItselfCallsBackOnceOnTheMainThread) {
    Finish finish;
    const int id = engine->play(shortTone(), false, 1.0f);
    // Setting the callback after play() loses nothing, as a finish is delivered from the
    // main-thread queue and that does not run before pumpUntil().
    engine->setFinishCallback(id, recordInto(finish));

    ASSERT_TRUE(pumpUntil([&] { return finish.calls > 0; }));
    EXPECT_EQ(finish.id, id);
    EXPECT_EQ(finish.file, shortTone());
    EXPECT_EQ(finish.thread, std::this_thread::get_id());
    EXPECT_EQ(engine->getState(id), AudioState::Stopped);
    // A Finish event keeps the default loop and volume, so the three fields given here are enough
    // for equality.
    EXPECT_EQ(observer.events.back(), (Event{Event::Finish, id, shortTone()}));

    // Further pumping gives a duplicate notice time to arrive; without it a second call would go
    // unseen.
    pumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(finish.calls, 1);
}

TEST_F(FinishTest, AStoppedSoundNeverCallsBack) {
    Finish stopped;
    Finish witness;  // the same file left to play out shows when the stopped one would have ended
    const int id = engine->play(shortTone(), false, 1.0f);
    engine->setFinishCallback(id, recordInto(stopped));
    // Started second, the witness ends no earlier than the stopped tone would have, so its
    // callback proves that the wait was long enough.
    engine->setFinishCallback(engine->play(shortTone(), false, 1.0f), recordInto(witness));
    engine->stop(id);

    ASSERT_TRUE(pumpUntil([&] { return witness.calls > 0; }));
    pumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(stopped.calls, 0);
    // Events 0 and 1 are the two starts. Index 2 also pins the order: the stop is reported before
    // the witness finishes.
    EXPECT_EQ(observer.events[2], (Event{Event::Stop, id, shortTone()}));
}

// The game starts music unlooped and sets the flag right after; both ways must loop.
class LoopTest : public AudioFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(LoopTest, ALoopingSoundPlaysPastItsLengthAndEndsAfterLoopingIsTurnedOff) {
    const bool loopAtStart = GetParam();
    Finish looped;
    Finish witness;
    const auto started = std::chrono::steady_clock::now();
    const int id = engine->play(shortTone(), loopAtStart, 1.0f);
    // Changes nothing when the sound was started looped; otherwise it turns looping on for a sound
    // that is already playing.
    engine->setLoop(id, true);
    engine->setFinishCallback(id, recordInto(looped));
    engine->setFinishCallback(engine->play(shortTone(), false, 1.0f), recordInto(witness));

    ASSERT_TRUE(pumpUntil([&] { return witness.calls > 0; }));
    // Several lengths of the tone in real time, measured from before it started.
    pumpUntil([&] {
        return std::chrono::steady_clock::now() - started > std::chrono::milliseconds(400);
    });
    EXPECT_EQ(looped.calls, 0);
    EXPECT_EQ(engine->getState(id), AudioState::Playing);
    EXPECT_TRUE(engine->isLoop(id));

    // The sound is not cut here: it plays out its current pass and then finishes like an unlooped
    // one, under the id it had from the start.
    engine->setLoop(id, false);
    EXPECT_FALSE(engine->isLoop(id));
    ASSERT_TRUE(pumpUntil([&] { return looped.calls > 0; }));
    EXPECT_EQ(looped.id, id);
}

INSTANTIATE_TEST_SUITE_P(Start, LoopTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Looped" : "LoopedAfter"; });

// Three sounds separate the cases: a would end by itself after 0.3 s, b loops, and c starts after
// the pause.
TEST_F(FinishTest, PausedSoundsWaitWhileASoundStartedMeanwhilePlaysOut) {
    Finish first;
    Finish second;
    Finish meanwhile;
    const int a = engine->play(mediumTone(), false, 1.0f);
    const int b = engine->play(mediumTone(), true, 1.0f);
    engine->setFinishCallback(a, recordInto(first));
    engine->setFinishCallback(b, recordInto(second));
    engine->pauseAll();
    const auto paused = std::chrono::steady_clock::now();
    EXPECT_EQ(engine->getState(a), AudioState::Paused);
    EXPECT_EQ(engine->getState(b), AudioState::Paused);

    // pauseAll() holds only the sounds that exist when it is called, so a later start plays at
    // once.
    const int c = engine->play(shortTone(), false, 1.0f);
    engine->setFinishCallback(c, recordInto(meanwhile));
    EXPECT_EQ(engine->getState(c), AudioState::Playing);
    ASSERT_TRUE(pumpUntil([&] { return meanwhile.calls > 0; }));
    // At 500 ms a 0.3 s tone would be long over, so a missing callback for a means that it really
    // stood still.
    pumpUntil(
        [&] { return std::chrono::steady_clock::now() - paused > std::chrono::milliseconds(500); });
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(engine->getState(a), AudioState::Paused);

    engine->resumeAll();
    EXPECT_EQ(engine->getState(a), AudioState::Playing);
    EXPECT_EQ(engine->getState(b), AudioState::Playing);
    ASSERT_TRUE(pumpUntil([&] { return first.calls > 0; }));
    EXPECT_EQ(second.calls, 0) << "the looping one keeps going";
    EXPECT_EQ(engine->getState(b), AudioState::Playing);
}

}  // namespace
}  // namespace engine::audio::testing
