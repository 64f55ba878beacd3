// Sequences, spawns and repeats: how they split time between their parts, when instant parts
// fire, zero-length parts, reverses, and long repeats that must land on exact frames.
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/Director.h"
#include "tests/engine/actions/ActionFixture.h"

namespace actiontest {
namespace {

using namespace engine::actions;
using engine::core::Vec2;
using engine::scene::Director;

// Composite actions run on a node while the tests step the clock and compare position, rotation,
// opacity and a call count with values worked out per frame. Every counter action adds to the same
// calls_, so a test that runs a second counted action clears it first. A frame is 1/60 s, so 0.1 s
// is 6 frames, and the numbers count from the frame in which start() ran the action at time 0.
// Checks often come in pairs, one frame before an event and on it, to catch a shift of a single
// frame.
class CompositionTest : public ActionFixture {
  protected:
    // The callback captures the fixture, so the action must not fire after the fixture is gone.
    CallFunc* counter() {
        return CallFunc::create([this] { ++calls_; });
    }
    // Steps to each listed frame (counted from the action's first frame) and checks the calls.
    void expectCallsAt(const std::vector<std::pair<int, int>>& frameAndCalls) {
        // Frames must be listed in rising order, since only the difference is stepped. The count
        // starts again at 0 with each call, so call this straight after start().
        int at = 0;
        for (auto [frame, calls] : frameAndCalls) {
            step(frame - at);
            at = frame;
            EXPECT_EQ(calls_, calls) << "at frame " << frame;
        }
    }
    int calls_ = 0;
};

TEST_F(CompositionTest, SequenceGivesEachPartItsOwnStretchOfTime) {
    auto* node = addNode();
    start(node, Sequence::create({MoveBy::create(0.5f, {100.f, 0.f}), DelayTime::create(0.25f),
                                  MoveBy::create(0.25f, {0.f, 40.f}), counter()}));
    struct Row {
        int frame;
        float x, y;
        int calls;
    };
    int at = 0;
    // The parts end on frames 30, 45 and 60. At frame 52 the last move is 7 of its 15 frames in,
    // so y is 40 x 7/15, about 18.67. The counter has no length and fires on frame 60, together
    // with the end of that move.
    for (Row r : std::vector<Row>{{15, 50.f, 0.f, 0},
                                  {30, 100.f, 0.f, 0},
                                  {45, 100.f, 0.f, 0},
                                  {52, 100.f, 40.f * 7 / 15, 0},
                                  {59, 100.f, 40.f * 14 / 15, 0},
                                  {60, 100.f, 40.f, 1}}) {
        step(r.frame - at);
        at = r.frame;
        EXPECT_NEAR(node->getPositionX(), r.x, 1e-3) << "frame " << r.frame;
        EXPECT_NEAR(node->getPositionY(), r.y, 1e-3) << "frame " << r.frame;
        EXPECT_EQ(calls_, r.calls) << "frame " << r.frame;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositionTest, APartReadsTheNodeOnlyWhenItsTurnComes) {
    auto* node = addNode();
    // Had the rotate-to read the angle when the sequence began, it would have seen 0 and had
    // nothing to turn; the 40 and 20 below show that it reads the angle on its own first frame.
    start(node, Sequence::create({RotateBy::create(0.5f, 400.f), RotateTo::create(0.5f, 0.f)}));
    step(29);
    // About 386.67: the rotate-by goes past 360 without wrapping.
    EXPECT_NEAR(node->getRotation(), 400.f * 29 / 30, 1e-3);
    step(1);
    // 400 is reduced to 40 when the rotate-to starts, in the frame the turn ended.
    EXPECT_EQ(node->getRotation(), 40.f);
    step(15);
    EXPECT_NEAR(node->getRotation(), 20.f, 1e-3);
    step(15);
    EXPECT_EQ(node->getRotation(), 0.f);
}

TEST_F(CompositionTest, InstantPartsFireOnceWhenTheSequenceReachesThem) {
    auto* node = addNode();
    start(node, Sequence::create({counter(), DelayTime::create(0.1f), counter(), counter(),
                                  DelayTime::create(0.1f), counter()}));
    EXPECT_EQ(calls_, 1);
    // The two neighbouring counters both fire on frame 6, taking the count from 1 to 3. The last
    // row, far past the end on frame 12, shows that nothing fires again.
    expectCallsAt({{5, 1}, {6, 3}, {11, 3}, {12, 4}, {200, 4}});
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositionTest, ZeroLengthFadesReachTheirEndWhereverTheySit) {
    auto* node = addNode();
    // hide; wait; show and set half opacity in the same frame; wait; fade out.
    start(node, Sequence::create({FadeOut::create(0.f), DelayTime::create(0.5f),
                                  FadeIn::create(0.f), FadeTo::create(0.f, 128),
                                  DelayTime::create(0.5f), FadeTo::create(0.5f, 0)}));
    EXPECT_EQ(node->getOpacity(), 0);
    step(29);
    EXPECT_EQ(node->getOpacity(), 0);
    step(1);
    // Both zero-length fades run on frame 30 in their listed order, so the 128 of the second
    // replaces the 255 of the first.
    EXPECT_EQ(node->getOpacity(), 128);
    step(30);
    EXPECT_EQ(node->getOpacity(), 128);
    step(15);
    // Halfway through the last fade, which started from the 128 it found on frame 60.
    EXPECT_EQ(node->getOpacity(), 64);
    step(15);
    EXPECT_EQ(node->getOpacity(), 0);

    auto* other = addNode();
    // With no length at all, the whole chain runs and is removed within the one frame that start()
    // steps.
    start(other,
          Sequence::create({FadeOut::create(0.f), ScaleTo::create(0.f, 2.f), FadeIn::create(0.f)}));
    EXPECT_EQ(other->getOpacity(), 255);
    EXPECT_EQ(other->getScale(), 2.f);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositionTest, SpawnRunsItsPartsTogetherForTheLongestOfThem) {
    auto* node = addNode();
    start(node,
          Spawn::create({MoveTo::create(1.f, {60.f, 0.f}), FadeTo::create(0.5f, 0), counter()}));
    EXPECT_EQ(calls_, 1);
    step(10);
    // The fade is 10 of its 30 frames in, 255 x 2/3 = 170, while the move is 10 of its 60 frames
    // in.
    EXPECT_EQ(node->getOpacity(), 170);
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-3);
    step(20);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
    step(29);
    // Frame 59: the fade ended on frame 30, but the spawn stays until its longest part is done.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(1);
    EXPECT_EQ(node->getPosition(), Vec2(60.f, 0.f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(calls_, 1);
}

TEST_F(CompositionTest, SpawnReverseDelaysTheShorterPartSoBothEndTogether) {
    auto* node = addNode();
    auto* spawn = Spawn::create({MoveBy::create(1.f, {60.f, 0.f}), RotateBy::create(0.5f, 90.f)});
    // Forwards takes frames 0 to 60 and back 60 to 120. The turn back lasts 30 frames and is held
    // until frame 90, so the angle is still 90 there and 45 on frame 105.
    start(node, Sequence::create({spawn, spawn->reverse()}));
    step(60);
    EXPECT_EQ(node->getPosition(), Vec2(60.f, 0.f));
    EXPECT_EQ(node->getRotation(), 90.f);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
    EXPECT_EQ(node->getRotation(), 90.f);
    step(15);
    EXPECT_NEAR(node->getRotation(), 45.f, 1e-3);
    step(15);
    EXPECT_NEAR(node->getPositionX(), 0.f, 1e-4);
    EXPECT_NEAR(node->getRotation(), 0.f, 1e-4);
}

TEST_F(CompositionTest, SequenceReverseRunsReversedPartsBackwards) {
    auto* node = addNode();
    auto* seq = Sequence::create({MoveBy::create(0.5f, {10.f, 0.f}), RotateBy::create(0.5f, 30.f)});
    // The way back undoes the last part first: the turn during frames 60 to 90, then the move
    // during 90 to 120. That is why x is still 10 when the angle has returned to 0.
    start(node, Sequence::create({seq, seq->reverse()}));
    step(60);
    EXPECT_EQ(node->getPositionX(), 10.f);
    EXPECT_EQ(node->getRotation(), 30.f);
    step(30);
    EXPECT_NEAR(node->getRotation(), 0.f, 1e-4);
    EXPECT_EQ(node->getPositionX(), 10.f);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 0.f, 1e-4);
    // An absolute move has no reverse, so neither has a chain holding one.
    EXPECT_EQ(Sequence::create({MoveBy::create(1.f, {}), MoveTo::create(1.f, {})})->reverse(),
              nullptr);
}

TEST_F(CompositionTest, RepeatFiresInstantPartsOnEveryPass) {
    auto* node = addNode();
    start(node, Repeat::create(Sequence::create({DelayTime::create(0.1f), counter()}), 5));
    expectCallsAt({{5, 0}, {6, 1}, {11, 1}, {12, 2}, {29, 4}, {30, 5}, {90, 5}});
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    calls_ = 0;
    // With the counter first, the calls fall on frames 0, 6 and 12 and the repeat ends on frame
    // 18. The end of the last pass must not begin a fourth, so the count stays at 3 there.
    start(node, Repeat::create(Sequence::create({counter(), DelayTime::create(0.1f)}), 3));
    EXPECT_EQ(calls_, 1);
    expectCallsAt({{5, 1}, {6, 2}, {12, 3}, {17, 3}});
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(1);
    EXPECT_EQ(calls_, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositionTest, RepeatStartsAbsolutePartsAfreshOnEveryPass) {
    // The tractor's shake: 27 times over, a nudge right and back.
    auto* node = addNode({200.f, 50.f});
    start(node, Repeat::create(Sequence::create({MoveTo::create(0.1f, {205.f, 50.f}),
                                                 MoveTo::create(0.1f, {200.f, 50.f})}),
                               27));
    step(6);
    EXPECT_EQ(node->getPositionX(), 205.f);
    step(6);
    EXPECT_EQ(node->getPositionX(), 200.f);
    // Lands on frame 321 of 324, three frames before the end: halfway through the last move from
    // 205 back to 200, hence 202.5. A move that kept its start from the first pass would not give
    // this.
    step(27 * 12 - 12 - 3);
    EXPECT_NEAR(node->getPositionX(), 202.5f, 1e-3);
    step(3);
    EXPECT_EQ(node->getPositionX(), 200.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositionTest, TenThousandPassesLandOnExactFrames) {
    // The snow: every 2 s, 10000 times over, change the gravity.
    auto* node = addNode();
    start(node, Repeat::create(Sequence::create({DelayTime::create(2.f), counter()}), 10000));
    // Each pass is 120 frames, with the call on the last of them. A rounding error carried from
    // pass to pass would in time move a call to a neighbouring frame. The checks are fatal so that
    // the first miss ends the test.
    for (int pass = 1; pass <= 10000; ++pass) {
        step(119);
        ASSERT_EQ(calls_, pass - 1) << "pass " << pass;
        step(1);
        ASSERT_EQ(calls_, pass) << "pass " << pass;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Time for two more passes, in which nothing may fire.
    step(240);
    EXPECT_EQ(calls_, 10000);
}

TEST_F(CompositionTest, ALongFramePlaysEveryPassItCovers) {
    auto* node = addNode();
    node->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), counter()}), 5));
    // Drawn directly so that the length of the frame can be chosen: a normal one for time 0, then
    // one of a full second. That covers all five passes of 0.1 s, and none may be skipped or
    // merged.
    Director::getInstance().drawScene(1.f / 60);
    Director::getInstance().drawScene(1.f);
    EXPECT_EQ(calls_, 5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositionTest, RepeatForeverKeepsItsPassesOnTheirFrames) {
    auto* node = addNode();
    start(node,
          RepeatForever::create(Sequence::create({MoveBy::create(0.5f, {10.f, 0.f}), counter()})));
    for (int pass = 1; pass <= 2000; ++pass) {
        step(29);
        ASSERT_EQ(calls_, pass - 1) << "pass " << pass;
        step(1);
        ASSERT_EQ(calls_, pass) << "pass " << pass;
        ASSERT_EQ(node->getNumberOfRunningActions(), 1u);
    }
    // 2000 passes of 10 units. The tolerance leaves room for float rounding, as neighbouring
    // floats near 20000 are about 0.002 apart.
    EXPECT_NEAR(node->getPositionX(), 20000.f, 0.5f);
}

TEST_F(CompositionTest, RepeatForeverOfAnInstantActionFiresOncePerFrame) {
    auto* node = addNode();
    start(node, RepeatForever::create(counter()));
    step(10);
    // One call in the frame start() steps and one in each of the 10 after it. A pass of no length
    // would fit into a frame without limit, so it is held to one per frame.
    EXPECT_EQ(calls_, 11);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

}  // namespace
}  // namespace actiontest
