// Single timed actions frame by frame at 60 frames a second, against values worked out by
// hand: moves, the rotate-to rule, scales, fades, tints, skews, blinks, jumps.
#include <cmath>
#include <functional>
#include <vector>

#include "engine/actions/Blink.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/SkewBy.h"
#include "engine/actions/SkewTo.h"
#include "engine/actions/TintBy.h"
#include "engine/actions/TintTo.h"
#include "tests/engine/actions/ActionFixture.h"

namespace actiontest {
namespace {

using namespace engine::actions;
using engine::core::Color3B;
using engine::core::Vec2;

// Each test reads a value at a known frame: start() plays time 0, and step(n) then brings the
// action to n / 60 seconds. Values partway through are mostly compared with a tolerance, while
// many end values must match exactly.
class IntervalTest : public ActionFixture {};

TEST_F(IntervalTest, MoveToRunsFromWhereTheNodeIsAndEndsExactlyOnFrameSixty) {
    auto* node = addNode({10.f, 20.f});
    start(node, MoveTo::create(1.f, {130.f, -40.f}));
    EXPECT_EQ(node->getPosition(), Vec2(10.f, 20.f)) << "the first frame is time 0";
    struct Row {
        int frames;
        float x, y;
    };
    // From (10, 20) to (130, -40): 2 points of x and -1 of y per frame.
    for (Row r : std::vector<Row>{
             {15, 40.f, 5.f}, {15, 70.f, -10.f}, {15, 100.f, -25.f}, {14, 128.f, -39.f}}) {
        step(r.frames);
        EXPECT_NEAR(node->getPositionX(), r.x, 1e-3);
        EXPECT_NEAR(node->getPositionY(), r.y, 1e-3);
        // The rows add up to 59 frames, so the move still counts as running after the last of
        // them. Frame 60 both sets the end position and takes the action off the node.
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    }
    step();
    EXPECT_EQ(node->getPosition(), Vec2(130.f, -40.f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Each half lasts 30 frames. Frame 15 is halfway out, 5 + 15 = 20. Frame 30 ends the first move
// and also begins the reverse, whose time 0 must add nothing, or the exact check at (35, -7) would
// fail.
TEST_F(IntervalTest, MoveByAndItsReverseComeBackToTheStart) {
    auto* node = addNode({5.f, 5.f});
    auto* by = MoveBy::create(0.5f, {30.f, -12.f});
    start(node, Sequence::create({by, by->reverse()}));
    step(15);
    EXPECT_NEAR(node->getPositionX(), 20.f, 1e-3);
    step(15);
    EXPECT_EQ(node->getPosition(), Vec2(35.f, -7.f));
    step(30);
    EXPECT_NEAR(node->getPositionX(), 5.f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 5.f, 1e-4);
}

// Each move has to add its own share to wherever the node is. If both wrote their start plus their
// progress, the one running later in the frame would wipe out the other. After 30 frames past time
// 0 the long move has given 30 of its 60 points and the short one is done.
TEST_F(IntervalTest, TwoRelativeMovesOnOneNodeAddUp) {
    auto* node = addNode();
    node->runAction(MoveBy::create(1.f, {60.f, 0.f}));
    node->runAction(MoveBy::create(0.5f, {0.f, 30.f}));
    step(1 + 30);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 30.f, 1e-3);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 30.f, 1e-3);
}

// The start is first cut to less than a full turn with its sign kept, so 820 becomes 100 and -400
// becomes -40. A turn of more than 180 from there then loses 360, but just once. From 0 to 1080
// the turn is 1080 - 360 = 720, so the node does not settle for the shortest way and the end shown
// can differ from the angle asked for.
TEST_F(IntervalTest, RotateToReducesOnlyTheStartAndCorrectsTheTurnOnce) {
    struct Row {
        float from, to;
        float startShown;  // the reduced start the node shows on its first frame
        float half;        // after 30 of 60 frames
        float end;
    };
    const std::vector<Row> rows = {
        {0.f, 1080.f, 0.f, 360.f, 720.f},      // +720
        {0.f, 270.f, 0.f, -45.f, -90.f},       // -90
        {45.f, 315.f, 45.f, 0.f, -45.f},       // -90
        {0.f, 1180.f, 0.f, 410.f, 820.f},      // +820, seen as 100
        {820.f, 1180.f, 100.f, 460.f, 820.f},  // every later run +720
        {-45.f, 0.f, -45.f, -22.5f, 0.f},      // sign kept: -45, +45
        {-400.f, 0.f, -40.f, -20.f, 0.f},     {370.f, -10.f, 10.f, 0.f, -10.f},
        {0.f, 180.f, 0.f, 90.f, 180.f},  // exactly half a turn is not corrected
        {0.f, 181.f, 0.f, -89.5f, -179.f},
    };
    for (const Row& r : rows) {
        // The trace puts the pair of angles into any failure message, since all rows share the
        // same checks.
        SCOPED_TRACE(testing::Message() << r.from << " -> " << r.to);
        auto* node = addNode();
        node->setRotation(r.from);
        start(node, RotateTo::create(1.f, r.to));
        EXPECT_FLOAT_EQ(node->getRotation(), r.startShown);
        step(30);
        EXPECT_NEAR(node->getRotation(), r.half, 1e-3);
        step(30);
        // The end is the reduced start plus the corrected turn. For 820 to 1180 that is 100 + 720
        // = 820, and for 0 to 181 it is 0 - 179 = -179.
        EXPECT_EQ(node->getRotation(), r.end);
    }
}

// Each turn starts from the angle the one before it left. From 45 to 315 is +270, corrected to
// -90, which ends at -45. The last turn therefore goes up by 45 to reach 0, not back through 315.
TEST_F(IntervalTest, RotateToChainTurnsPlus45Minus90Plus45) {
    auto* node = addNode();
    start(node, Sequence::create({RotateTo::create(1.f, 45.f), RotateTo::create(1.f, 315.f),
                                  RotateTo::create(1.f, 0.f)}));
    step(60);
    EXPECT_EQ(node->getRotation(), 45.f);
    step(30);
    EXPECT_NEAR(node->getRotation(), 0.f, 1e-3);
    step(30);
    EXPECT_EQ(node->getRotation(), -45.f);
    step(60);
    EXPECT_EQ(node->getRotation(), 0.f);
}

// The angle runs 30, -330, 30, 430. Nothing brings it back into one turn on the way, which is what
// lets the reverse undo the first turn by plain addition.
TEST_F(IntervalTest, RotateByIsRelativeAndNeverNormalised) {
    auto* node = addNode();
    node->setRotation(30.f);
    auto* turn = RotateBy::create(1.f, -360.f);
    start(node, Sequence::create({turn, turn->reverse(), RotateBy::create(0.5f, 400.f)}));
    step(60);
    EXPECT_EQ(node->getRotation(), -330.f);
    step(60);
    EXPECT_NEAR(node->getRotation(), 30.f, 1e-4);
    step(30);
    EXPECT_NEAR(node->getRotation(), 430.f, 1e-4);
}

TEST_F(IntervalTest, ScalesReachZeroAndMirroredValues) {
    // Actions are made when their row runs: made up front, the frames of the first rows would
    // hand the others back to the autorelease pool.
    struct Row {
        // A ScaleBy maker fits here as well, since its pointer converts to ScaleTo. The expected
        // values still differ in kind: ScaleTo names the end, while ScaleBy multiplies the start,
        // so a factor of 3 on (0.5, 2) ends at (1.5, 6).
        std::function<ScaleTo*()> make;
        float fromX, fromY;
        float halfX, halfY;
        float endX, endY;
    };
    const std::vector<Row> rows = {
        {[] { return ScaleTo::create(1.f, 0.f); }, 1.f, 1.f, 0.5f, 0.5f, 0.f, 0.f},
        {[] { return ScaleTo::create(1.f, -1.5f, 1.5f); }, 1.f, 1.f, -0.25f, 1.25f, -1.5f, 1.5f},
        {[] { return ScaleTo::create(1.f, 2.f); }, 0.f, 0.f, 1.f, 1.f, 2.f, 2.f},
        {[] { return ScaleBy::create(1.f, 3.f); }, 0.5f, 2.f, 1.f, 4.f, 1.5f, 6.f},
        {[] { return ScaleBy::create(1.f, -1.f, 1.f); }, 0.8f, 0.8f, 0.f, 0.8f, -0.8f, 0.8f},
    };
    for (const Row& r : rows) {
        auto* node = addNode();
        node->setScale(r.fromX, r.fromY);
        start(node, r.make());
        // Frame 30 checks that the scale moves in a straight line, also through zero. From 1 to
        // -1.5 the middle is -0.25, and a factor of -1 on 0.8 passes exactly 0 there.
        step(30);
        EXPECT_NEAR(node->getScaleX(), r.halfX, 1e-5);
        EXPECT_NEAR(node->getScaleY(), r.halfY, 1e-5);
        step(30);
        EXPECT_FLOAT_EQ(node->getScaleX(), r.endX);
        EXPECT_FLOAT_EQ(node->getScaleY(), r.endY);
    }
}

// The reverse uses one over each factor. With 4 and 2 the scale goes from 0.5 to 2 and 1, and then
// a quarter and a half of those bring both axes back to 0.5.
TEST_F(IntervalTest, ScaleByReverseDividesAndAZeroFactorHasNone) {
    auto* node = addNode();
    node->setScale(0.5f);
    auto* grow = ScaleBy::create(0.5f, 4.f, 2.f);
    start(node, Sequence::create({grow, grow->reverse()}));
    step(30);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.f);
    step(30);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
    // A zero on one axis is enough for a null result, because no factor can bring a scale back
    // from 0. Code that reverses a ScaleBy has to check for this before it builds a chain from the
    // result.
    EXPECT_EQ(ScaleBy::create(1.f, 0.f, 1.f)->reverse(), nullptr);
}

TEST_F(IntervalTest, FadesRoundToWholeStepsAndLeaveVisibilityAlone) {
    struct Row {
        // These are makers and not actions for the same reason as in the scale rows: each action
        // is created right before its own node starts it.
        std::function<FadeTo*()> make;
        std::uint8_t from;
        int frames;
        std::uint8_t expected;
    };
    const std::vector<Row> rows = {
        {[]() -> FadeTo* { return FadeTo::create(1.f, 1); }, 255, 12,
         204},  // 255 - 254 * 0.2 = 204.2
        {[]() -> FadeTo* { return FadeTo::create(1.f, 1); }, 255, 60, 1},
        {[]() -> FadeTo* { return FadeTo::create(1.f, 250); }, 0, 6, 25},  // 250 * 0.1
        {[]() -> FadeTo* { return FadeTo::create(1.f, 50); }, 255, 40,
         118},  // 255 - 205 * 2/3 = 118.33
        {[]() -> FadeTo* { return FadeIn::create(1.f); }, 0, 20, 85},
        {[]() -> FadeTo* { return FadeOut::create(1.f); }, 255, 20, 170},
        {[]() -> FadeTo* { return FadeOut::create(0.f); }, 200, 0, 0},
    };
    for (const Row& r : rows) {
        auto* node = addNode();
        node->setOpacity(r.from);
        start(node, r.make());
        // The last row steps 0 frames: a fade of length zero has to reach its end on the frame
        // that start() plays.
        step(r.frames);
        EXPECT_EQ(int(node->getOpacity()), int(r.expected));
        // Opacity and visibility are separate states. Even a fade that ended at 0 leaves the node
        // marked visible.
        EXPECT_TRUE(node->isVisible());
    }
}

// The reverse of a fade out runs up to 255, not to the opacity the node had before. Here the two
// agree, because the node begins at 255.
TEST_F(IntervalTest, FadeInAndFadeOutAreEachOthersReverse) {
    auto* node = addNode();
    auto* out = FadeOut::create(0.5f);
    start(node, Sequence::create({out, out->reverse()}));
    step(30);
    EXPECT_EQ(node->getOpacity(), 0);
    step(15);
    EXPECT_EQ(node->getOpacity(), 128);  // 255 * 0.5 = 127.5, rounded up
    step(15);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(IntervalTest, TintToAndTintByWithItsReverse) {
    auto* node = addNode();
    start(node, TintTo::create(1.f, 20, 20, 20));
    step(15);  // 255 - 235 * 0.25 = 196.25
    EXPECT_EQ(node->getColor(), (Color3B{196, 196, 196}));
    step(45);
    EXPECT_EQ(node->getColor(), (Color3B{20, 20, 20}));

    // The card flip darkens by 200 and its second half takes the tint back.
    auto* card = addNode();
    // The flip half lasts 18 frames. After 9 the channels have lost 100 and show 155, after 18
    // they show 55, and the reverse adds the 200 back.
    auto* dark = TintBy::create(0.3f, -200, -200, -200);
    start(card, Sequence::create({dark, dark->reverse()}));
    step(9);
    EXPECT_EQ(card->getColor(), (Color3B{155, 155, 155}));
    step(9);
    EXPECT_EQ(card->getColor(), (Color3B{55, 55, 55}));
    step(18);
    EXPECT_EQ(card->getColor(), Color3B::white());
}

// With length zero the whole change lands at time 0. The sums would be 200, 300 and -50; the last
// two must stop at 255 and 0, as wrapping round in a byte would give 44 and 206.
TEST_F(IntervalTest, TintByStopsEachChannelAtItsLimit) {
    auto* node = addNode();
    node->setColor({100, 200, 50});
    start(node, TintBy::create(0.f, 100, 100, -100));
    EXPECT_EQ(node->getColor(), (Color3B{200, 255, 0}));
}

// The relative skew builds on what the absolute one left: (0, 15) plus (10, -20) is (10, -5) on
// frame 60, and the reverse returns to (0, 15) on frame 90. Each of the three parts takes 30
// frames.
TEST_F(IntervalTest, SkewToAndSkewByReverse) {
    auto* node = addNode();
    auto* by = SkewBy::create(0.5f, 10.f, -20.f);
    start(node, Sequence::create({SkewTo::create(0.5f, 0.f, 15.f), by, by->reverse()}));
    step(15);
    EXPECT_NEAR(node->getSkewY(), 7.5f, 1e-4);
    step(15);
    EXPECT_EQ(node->getSkewY(), 15.f);
    step(30);
    EXPECT_EQ(node->getSkewX(), 10.f);
    EXPECT_EQ(node->getSkewY(), -5.f);
    step(30);
    EXPECT_NEAR(node->getSkewX(), 0.f, 1e-5);
    EXPECT_NEAR(node->getSkewY(), 15.f, 1e-5);
}

// The frames where the state flips belong to the new state, so the rows check both sides of each
// edge, such as 14 and 15. Checks at and after the last frame show which state the action leaves
// behind.
TEST_F(IntervalTest, BlinkTimelines) {
    struct Row {
        float duration;
        int blinks;
        bool visibleBefore;
        std::vector<std::pair<int, bool>> visibleAt;  // frames after the first, visible
    };
    const std::vector<Row> rows = {
        // Two blinks in 1 s: hidden, shown, hidden, shown, a quarter second each.
        {1.f,
         2,
         true,
         {{0, false},
          {14, false},
          {15, true},
          {29, true},
          {30, false},
          {44, false},
          {45, true},
          {60, true},
          {90, true}}},
        // No blinks: invisible for the whole second and after it.
        {1.f, 0, true, {{0, false}, {30, false}, {60, false}, {90, false}}},
        // A zero-length blink with blinks shows the node at once.
        {0.f, 255, false, {{0, true}, {10, true}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "blink(" << r.duration << ", " << r.blinks << ")");
        auto* node = addNode();
        // The zero-length row starts hidden, so finding the node visible proves that the action
        // itself showed it.
        node->setVisible(r.visibleBefore);
        start(node, Blink::create(r.duration, r.blinks));
        int at = 0;
        for (auto [frame, visible] : r.visibleAt) {
            // Frames in the list count from the start of the blink, so only the distance from the
            // previous check is stepped.
            step(frame - at);
            at = frame;
            EXPECT_EQ(node->isVisible(), visible) << "frame " << frame;
        }
    }
}

// The parts end on frames 150, 210, 210, 210 and 270. The hidden second is the blink without
// blinks, and the zero-length blink after it is what makes the node visible again. The closing
// fade alone would raise the opacity of a node that stays hidden.
TEST_F(IntervalTest, PufferfishChainHidesForOneSecondThenShowsAgain) {
    // scale to 1.5 in 2.5; blink(1, 0); scale to 1 in 0; blink(0, 255); fade in over 1.
    auto* fish = addNode();
    fish->setOpacity(0);
    start(fish, Sequence::create({ScaleTo::create(2.5f, 1.5f), Blink::create(1.f, 0),
                                  ScaleTo::create(0.f, 1.f), Blink::create(0.f, 255),
                                  FadeIn::create(1.f)}));
    step(149);
    EXPECT_TRUE(fish->isVisible());
    step(1);
    EXPECT_FALSE(fish->isVisible());
    EXPECT_EQ(fish->getScale(), 1.5f);
    step(59);
    EXPECT_FALSE(fish->isVisible());
    // Frame 210 ends the hidden second and also runs both zero-length actions and time 0 of the
    // fade. The node is therefore visible and back at scale 1 in this one step, with its opacity
    // still at 0.
    step(1);
    EXPECT_TRUE(fish->isVisible());
    EXPECT_EQ(fish->getScale(), 1.f);
    EXPECT_EQ(fish->getOpacity(), 0);
    step(30);
    EXPECT_EQ(fish->getOpacity(), 128);
    step(30);
    EXPECT_EQ(fish->getOpacity(), 255);
    EXPECT_EQ(fish->getNumberOfRunningActions(), 0u);
}

// Two hops in 60 frames give 30 frames each, so the top of the first is on frame 15, at 10 + 40 =
// 50, and it lands on frame 30. The x runs on evenly below the hops, at 2 points a frame.
TEST_F(IntervalTest, JumpsHopAboveThePathAndLand) {
    auto* node = addNode({0.f, 10.f});
    start(node, JumpBy::create(1.f, {120.f, 0.f}, 40.f, 2));
    step(15);  // halfway through the first hop: the full height
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50.f, 1e-3);
    step(15);
    EXPECT_NEAR(node->getPositionY(), 10.f, 1e-3);
    step(30);
    EXPECT_EQ(node->getPosition(), Vec2(120.f, 10.f));

    // This jump starts from (120, 10), where the first one landed. Halfway, the straight line to
    // (0, 0) is at (60, 5).
    start(node, JumpTo::create(0.5f, {0.f, 0.f}, 20.f, 1));
    step(15);
    EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 25.f, 1e-3);  // 5 on the line plus the 20 hop
    step(15);
    EXPECT_EQ(node->getPosition(), Vec2(0.f, 0.f));
}

}  // namespace
}  // namespace actiontest
