// What an observer sees: every start with its settings and every stop with its reason, in the
// order they happened, until it is removed.
#include <gtest/gtest.h>

#include "tests/engine/audio/AudioFixture.h"

namespace engine::audio::testing {
namespace {

using Event = RecordingObserver::Event;
using ObserverTest = AudioFixture;

TEST_F(ObserverTest, SeesEveryStartAndStopOfAScene) {
    const int music = engine->play(mediumTone(), true, 1.0f);
    // A volume change is not an event: the expected list has no entry for it, and the start of
    // music keeps its 1.0.
    engine->setVolume(music, 0.3f);
    const int tap = engine->play(shortTone(), false, 1.0f);
    const int cut = engine->play(mediumTone(), false, 0.5f);
    // A play that fails reports no start, and stopping the id it returned reports no stop, so
    // neither shows up in the expected list.
    const int failed = engine->play(path("missing.mp3"), false, 1.0f);
    engine->stop(cut);
    engine->stop(failed);
    // The tap has to end by itself before stopAll(), or it would be reported as Stop instead of
    // Finish. The looping music is then the one sound left to stop.
    ASSERT_TRUE(pumpUntil([&] { return engine->getState(tap) == AudioState::Stopped; }));
    engine->stopAll();

    const std::vector<Event> expected = {
        {Event::Start, music, mediumTone(), true, 1.0f},
        {Event::Start, tap, shortTone(), false, 1.0f},
        {Event::Start, cut, mediumTone(), false, 0.5f},
        {Event::Stop, cut, mediumTone()},
        {Event::Finish, tap, shortTone()},
        {Event::Stop, music, mediumTone()},
    };
    EXPECT_EQ(observer.events, expected);
}

TEST_F(ObserverTest, ARemovedObserverHearsNothingMoreAndAnotherStillDoes) {
    RecordingObserver other;
    engine->addObserver(&other);
    engine->removeObserver(&observer);
    const int id = engine->play(shortTone(), false, 1.0f);
    engine->stop(id);

    EXPECT_TRUE(observer.events.empty());
    // One start and one stop.
    EXPECT_EQ(other.events.size(), 2u);
}

}  // namespace
}  // namespace engine::audio::testing
