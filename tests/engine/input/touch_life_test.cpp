// A touch from began to ended: who gets its moves, several fingers at once, reused slots,
// cancellation, and the positions and times a touch carries.
#include <gtest/gtest.h>

#include "tests/engine/input/InputFixture.h"

namespace {

using namespace inputtest;
using engine::core::RefPtr;
using Names = std::vector<std::string>;

class TouchLifeTest : public InputFixture {};

TEST_F(TouchLifeTest, OnlyTheClaimerGetsTheRestOfTheTouch) {
    // Refusing costs this listener the moves and the end, but does not stop the touch from
    // reaching the one after it.
    dispatcher().addEventListenerWithFixedPriority(recorder("refuses", false), -1);
    dispatcher().addEventListenerWithFixedPriority(recorder("claims", true), 1);
    send(Type::TouchBegan, 0, {1, 1});
    send(Type::TouchMoved, 0, {2, 2});
    send(Type::TouchEnded, 0, {3, 3});
    EXPECT_EQ(log_,
              (Names{"refuses:began:0", "claims:began:0", "claims:moved:0", "claims:ended:0"}));
}

TEST_F(TouchLifeTest, OneListenerHoldsSeveralFingersWithTheirOwnPositions) {
    auto* paint = EventListenerTouchOneByOne::create();
    std::vector<std::pair<int, Vec2>> moves;
    // Claims by slot number, so slots 0 and 1 are held and slot 12 is turned away.
    paint->onTouchBegan = [](Touch* t) { return t->getID() <= 9; };
    paint->onTouchMoved = [&](Touch* t) {
        moves.emplace_back(t->getID(), t->getLocation() - t->getPreviousLocation());
    };
    dispatcher().addEventListenerWithSceneGraphPriority(paint, scene_);
    push(Type::TouchBegan, 0, {100, 100});
    push(Type::TouchBegan, 1, {500, 500});
    push(Type::TouchBegan, 12, {700, 700});  // a slot the paint surface refuses
    step();
    EXPECT_EQ(paint->getClaimedTouchCount(), 2u);
    push(Type::TouchMoved, 1, {510, 490});
    push(Type::TouchMoved, 0, {103, 104});
    push(Type::TouchMoved, 12, {0, 0});
    // A second move of the same finger within one frame. The two are not merged, so each is
    // measured from the position before it.
    push(Type::TouchMoved, 0, {113, 104});
    step();
    using Move = std::pair<int, Vec2>;
    // In queue order: finger 1 goes from (500, 500) to (510, 490), finger 0 from (100, 100) to
    // (103, 104) and on to (113, 104). The refused slot 12 leaves no entry.
    EXPECT_EQ(moves, (std::vector<Move>{{1, {10, -10}}, {0, {3, 4}}, {0, {10, 0}}}));
    // An end and a cancel both release the claim, taking the count from 2 to 1 and then to 0.
    send(Type::TouchEnded, 0, {113, 104});
    EXPECT_EQ(paint->getClaimedTouchCount(), 1u);
    send(Type::TouchCancelled, 1, {510, 490});
    EXPECT_EQ(paint->getClaimedTouchCount(), 0u);
}

TEST_F(TouchLifeTest, ReusedSlotIsAFreshTouch) {
    std::vector<Vec2> starts;
    // Holding the first touch keeps its memory in use, so the second cannot land on the same
    // address and the pointer comparison below means something.
    std::vector<RefPtr<Touch>> touches;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t) {
        starts.push_back(t->getStartLocation());
        touches.emplace_back(t);
        return true;
    };
    dispatcher().addEventListenerWithFixedPriority(l, -1);
    send(Type::TouchBegan, 0, {1, 1});
    send(Type::TouchMoved, 0, {5, 5});
    send(Type::TouchEnded, 0, {5, 5});
    send(Type::TouchBegan, 0, {9, 9});
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_NE(touches[0], touches[1]);
    EXPECT_EQ(starts, (std::vector<Vec2>{{1, 1}, {9, 9}}));
    // A fresh touch starts with its previous position equal to its start, not at (5, 5) where the
    // last one in this slot ended.
    EXPECT_EQ(touches[1]->getPreviousLocation(), Vec2(9, 9));
}

TEST_F(TouchLifeTest, CancelEndsTheTouchForItsClaimers) {
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("object"), scene_);
    send(Type::TouchBegan, 3, {1, 1});
    send(Type::TouchCancelled, 3, {1, 1});
    // The slot is free again: stray moves and ends for it reach nobody.
    send(Type::TouchMoved, 3, {2, 2});
    send(Type::TouchEnded, 3, {2, 2});
    EXPECT_EQ(log_, (Names{"object:began:3", "object:cancelled:3"}));
}

TEST_F(TouchLifeTest, SlotGoingDownTwiceCancelsTheLostTouch) {
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("object"), scene_);
    send(Type::TouchBegan, 0, {1, 1});
    // No end came for the first touch, so its claimer gets a cancelled before the new began and is
    // not left holding a finger that is gone.
    send(Type::TouchBegan, 0, {2, 2});
    EXPECT_EQ(log_, (Names{"object:began:0", "object:cancelled:0", "object:began:0"}));
}

TEST_F(TouchLifeTest, TouchesCarryTheDirectorsClockTime) {
    std::vector<double> times, startTimes;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t) {
        times.push_back(t->getTimestamp());
        return true;
    };
    l->onTouchEnded = [&](Touch* t) {
        times.push_back(t->getTimestamp());
        startTimes.push_back(t->getStartTimestamp());
    };
    dispatcher().addEventListenerWithFixedPriority(l, -1);
    double begin = clock_.now();
    send(Type::TouchBegan, 0);  // step() advances the clock, then the frame delivers
    // Moves the clock without running a frame, so the gap shows up only in the time of the next
    // event.
    clock_.advance(0.25);
    send(Type::TouchEnded, 0);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], begin + kFrame, 1e-9);
    // One frame for each of the two sends plus the 0.25 s gap, about 0.283 s after begin.
    EXPECT_NEAR(times[1], begin + 2 * kFrame + 0.25, 1e-9);
    // The start time stays that of the began event. It is the same stored value, so an exact
    // comparison works where the sums above need a tolerance.
    EXPECT_EQ(startTimes, (std::vector<double>{times[0]}));
}

}  // namespace
