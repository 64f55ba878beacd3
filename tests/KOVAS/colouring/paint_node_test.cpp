// The brush on its own: how segments become stamps in each modality, the three brushes, and how
// touches feed segments (one a frame, taps, lifts, cancels, refused touches). The node is
// drawn by the real renderer between the steps, which is what lets the next segment in.
#include <gtest/gtest.h>

#include <vector>

#include "KOVAS/colouring/KOVAS_PaintNode.h"
#include "engine/input/Touch.h"
#include "engine/render/TextureCache.h"
#include "tests/KOVAS/colouring/PaintFixture.h"

using kovas::KOVAS_Brush_Modality;
using kovas::KOVAS_PaintNode;

namespace colouring_test {
namespace {

// Calls the touch handlers and createLine of a bare paint node directly and reads the stamps
// waiting to be drawn. A segment adds its stamps to that list, and rendering a frame with the
// harness empties it, which lets the next move in. The tests therefore read the list before
// stepping, and step when they need a clean list or a measured stamp size. Two tables cover how
// segments are split into stamps and what a brush type changes, and the remaining tests follow
// touches, spacing and draw calls.
class PaintNodeTest : public PaintTest {
  protected:
    KOVAS_PaintNode* makeNode() {
        node_ = KOVAS_PaintNode::create();
        EXPECT_NE(node_, nullptr);
        // With the dispatcher off, the node gets just the touches that the helpers below hand to
        // it, and the return value of onTouchBegan can be checked.
        node_->setDisableDispatcher(true);
        scene_->addChild(node_);
        harness_->step();
        return node_;
    }
    // Each helper call makes a new Touch object, so a stroke is held together by its id, not by
    // the object.
    bool began(Vec2 at, int id = 0) { return node_->onTouchBegan(touch(id, at)); }
    void moved(Vec2 at, int id = 0) { node_->onTouchMoved(touch(id, at)); }
    void ended(Vec2 at, int id = 0) { node_->onTouchEnded(touch(id, at)); }
    engine::input::Touch* touch(int id, Vec2 at) {
        // The list keeps a reference for the length of the test, so the raw pointer handed out
        // stays valid. Growth of the vector moves the references, not the touches.
        touches_.emplace_back(engine::input::Touch::create(id, at, 0.0));
        return touches_.back().get();
    }
    // Returns a copy, so a list taken before a frame is not emptied by it.
    std::vector<Vec2> pending() const { return node_->getPendingPoints(); }

    KOVAS_PaintNode* node_ = nullptr;
    std::vector<engine::core::RefPtr<engine::input::Touch>> touches_;
};

struct SegmentCase {
    const char* name;
    KOVAS_Brush_Modality modality;
    int step;
    Vec2 from, to;
    std::vector<Vec2> stamps;
};

// A line gets as many stamps as whole steps fit in its length, at least one, spread evenly from
// the start. Length 10 at step 4 gives 2 stamps, 5 apart and not 4; (3, 4) has length 5 and gives
// 1. The end is left out, since the next segment begins there.
const SegmentCase kSegmentCases[] = {
    {"LineEveryStepAndNotTheEnd",
     kovas::KOVAS_Brush_Modality_Line,
     4,
     {0, 0},
     {10, 0},
     {{0, 0}, {5, 0}}},
    {"LineShorterThanTwoStepsIsOneStamp",
     kovas::KOVAS_Brush_Modality_Line,
     4,
     {0, 0},
     {3, 4},
     {{0, 0}}},
    {"LineOfNoLengthIsOneStamp", kovas::KOVAS_Brush_Modality_Line, 4, {7, 7}, {7, 7}, {{7, 7}}},
    {"LineLengthIsCutToWholeUnits",
     kovas::KOVAS_Brush_Modality_Line,
     10,
     {0, 0},
     {0, 30.9f},
     {{0, 0}, {0, 10.3f}, {0, 20.6f}}},
    {"SingleIsOneStamp", kovas::KOVAS_Brush_Modality_Single, 4, {2, 2}, {40, 2}, {{2, 2}}},
};

class SegmentTable : public PaintNodeTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(SegmentTable, SegmentBecomesTheseStamps) {
    const SegmentCase& c = GetParam();
    makeNode();
    node_->setBrushModality(c.modality);
    node_->setPixelStep(c.step);
    node_->createLine(c.from, c.to);
    std::vector<Vec2> got = pending();
    ASSERT_EQ(got.size(), c.stamps.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        // Spacings such as 10.3 have no exact float value, hence the tolerance.
        EXPECT_NEAR(got[i].x, c.stamps[i].x, 1e-3f) << "stamp " << i;
        EXPECT_NEAR(got[i].y, c.stamps[i].y, 1e-3f) << "stamp " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Segments, SegmentTable, ::testing::ValuesIn(kSegmentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Travel adds up over segments until it reaches 2 * 8 = 16, then starts again from zero. Lengths
// 10 and 5 make 15 and stamp nothing, 1 more makes 16 and stamps, 16 alone stamps again, and 3 is
// too short.
TEST_F(PaintNodeTest, SpacedStampsOnceTheFingerTravelledTwiceTheStamp) {
    makeNode();
    ASSERT_TRUE(node_->setBrushTexture("square.png"));
    node_->setBrushDimension(100.f);
    harness_->step();  // the stamping pass measures the stamp: 8 pixels
    ASSERT_FLOAT_EQ(node_->getStampPixelSize(), 8.f);
    node_->setBrushModality(kovas::KOVAS_Brush_Modality_Spaced);
    const float lengths[] = {10.f, 5.f, 1.f, 16.f, 3.f};
    const std::size_t stamps[] = {0, 0, 1, 1, 0};
    for (std::size_t i = 0; i < 5; ++i) {
        node_->createLine({0, 0}, {lengths[i], 0});
        EXPECT_EQ(pending().size(), stamps[i]) << "segment " << i;
        // Empties the list, so the next count belongs to its own segment.
        harness_->step();
    }
}

struct BrushCase {
    const char* name;
    // Kept as int so that the table can also hold 3 and -1, which match no brush.
    int type;
    int step;
    bool rotation;
    const char* picture;  // null: unchanged
};

const BrushCase kBrushCases[] = {
    {"First", kovas::KOVAS_Brush_Type_1, 4, false, "Brush_1.png"},
    {"SecondTurnsAndSpacesWider", kovas::KOVAS_Brush_Type_2, 12, true, "Brush_2.png"},
    {"Third", kovas::KOVAS_Brush_Type_3, 4, false, "Brush_3.png"},
    {"UnknownChangesNothing", 3, 7, false, nullptr},
    {"NegativeChangesNothing", -1, 7, false, nullptr},
};

class BrushTable : public PaintNodeTest, public ::testing::WithParamInterface<BrushCase> {};

TEST_P(BrushTable, TypeSetsPictureStepRotationAndSize) {
    const BrushCase& c = GetParam();
    makeNode();
    ASSERT_TRUE(node_->setBrushTexture("square.png"));
    // These starting values differ from those a known brush sets: step 7 against 4 or 12, size 20
    // against 100, rubber on against off. A type that changes nothing can thus be told from one
    // that does.
    node_->setPixelStep(7);
    node_->setBrushScale(2.f);
    node_->setBrushDimension(10.f);
    node_->setBrushRubber(true);
    node_->setBrushPredefinedType(static_cast<kovas::KOVAS_Brush_Type>(c.type));
    EXPECT_EQ(node_->getPixelStep(), c.step);
    EXPECT_EQ(node_->getRandomRotation(), c.rotation);
    if (c.picture) {
        EXPECT_EQ(node_->getTexture(),
                  engine::render::TextureCache::getInstance().addImage(c.picture));
        // Dimension times scale: the brush type sets the dimension to 50 and keeps the scale of 2
        // set above.
        EXPECT_FLOAT_EQ(node_->getPointSize(), 100.f);
        EXPECT_FALSE(node_->isBrushRubber()) << "a new picture paints normally";
        // The stamp size is measured while drawing, so a frame must pass before it is read.
        harness_->step();
        // Half the picture's height, at scale 2: the whole height.
        EXPECT_FLOAT_EQ(node_->getStampPixelSize(),
                        static_cast<float>(node_->getTexture()->getPixelsHigh()));
    } else {
        // Still the dimension of 10 at scale 2.
        EXPECT_FLOAT_EQ(node_->getPointSize(), 20.f);
        EXPECT_TRUE(node_->isBrushRubber());
    }
}

INSTANTIATE_TEST_SUITE_P(Brushes, BrushTable, ::testing::ValuesIn(kBrushCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintNodeTest, OneSegmentAFrameAndTheNextCoversWhatWasDropped) {
    makeNode();
    ASSERT_TRUE(began({0, 0}));
    // Touching down queues nothing in line modality; the first stamp comes with a move or the
    // lift.
    EXPECT_TRUE(pending().empty());
    moved({20, 0});
    ASSERT_FALSE(pending().empty());
    EXPECT_EQ(pending().front(), Vec2(0, 0));
    std::size_t first = pending().size();
    moved({40, 0});  // same frame: dropped
    EXPECT_EQ(pending().size(), first);
    harness_->step();
    EXPECT_TRUE(pending().empty());
    moved({60, 0});
    ASSERT_FALSE(pending().empty());
    EXPECT_EQ(pending().front(), Vec2(20, 0)) << "the segment starts where the last one ended";
    // The 40 units from 20 to 60 at step 4, which takes in the stretch of the dropped move.
    EXPECT_EQ(pending().size(), 10u);
    harness_->step();
    // Lifting draws the stretch after the last move, and the lifting point.
    ended({80, 0});
    // Five stamps from 60 to 76, then the lifting point itself, which a line leaves out.
    ASSERT_EQ(pending().size(), 6u);
    EXPECT_EQ(pending().front(), Vec2(60, 0));
    EXPECT_EQ(pending().back(), Vec2(80, 0));
}

TEST_F(PaintNodeTest, AMoveAndTheLiftInOneFrameAreBothStamped) {
    makeNode();
    ASSERT_TRUE(began({0, 0}));
    moved({20, 0});
    moved({40, 0});  // waits for the frame
    // Unlike a move, the lift is not held back by stamps still waiting. It adds 20 to 36 and the
    // point 40 to the 0 to 16 already queued, 11 stamps in all.
    ended({40, 0});
    // The first segment, then from its end to the lift: the whole stroke, once each.
    std::vector<Vec2> expected;
    for (int x = 0; x <= 40; x += 4)
        expected.push_back({static_cast<float>(x), 0});
    EXPECT_EQ(pending(), expected);
    ended({40, 0});
    EXPECT_EQ(pending().size(), expected.size()) << "a touch ends once";
}

TEST_F(PaintNodeTest, TapLeavesOneStampAtThePoint) {
    makeNode();
    ASSERT_TRUE(began({12, 9}));
    ended({12, 9});
    // The lift adds its own point, so a line of no length before it would leave the same stamp
    // twice.
    EXPECT_EQ(pending(), (std::vector<Vec2>{{12, 9}}));
}

TEST_F(PaintNodeTest, RefusedAndCancelledTouches) {
    makeNode();
    EXPECT_FALSE(began({1, 1}, 10)) << "touch ids above 9";
    EXPECT_TRUE(began({1, 1}, 9));
    node_->setEnablePaint(false);
    EXPECT_FALSE(began({1, 1}));
    node_->setEnablePaint(true);
    node_->setBrushModality(kovas::KOVAS_Brush_Modality_Single);
    // The stamp is queued on touching down, so there is nothing to follow afterwards and the touch
    // is refused although it painted.
    EXPECT_FALSE(began({5, 6})) << "a single stamp keeps no touch";
    EXPECT_EQ(pending(), (std::vector<Vec2>{{5, 6}}));
    node_->setBrushModality(kovas::KOVAS_Brush_Modality_Line);
    // Clears the single stamp; the move below would otherwise be dropped, and the list after the
    // cancel could not be told from an old one.
    harness_->step();
    ASSERT_TRUE(began({0, 0}));
    moved({30, 0});
    EXPECT_FALSE(pending().empty());
    // Cancelling also takes back stamps that were queued but not yet drawn.
    node_->onTouchCancelled(touch(0, {30, 0}));
    EXPECT_TRUE(pending().empty());
}

TEST_F(PaintNodeTest, AllStampsOfAFrameAreOneDrawCall) {
    makeNode();
    harness_->step();
    // Measured with the node already in the scene and no stamps waiting, so the two frames differ
    // only in the stamps.
    unsigned idle = harness_->renderer().getLastFrameStats().drawCalls;
    node_->createLine({0, 0}, {800, 0});
    // 800 units at step 4. The count is checked first, since an empty list would pass the draw
    // call comparison too.
    ASSERT_EQ(pending().size(), 200u);
    harness_->step();
    EXPECT_EQ(harness_->renderer().getLastFrameStats().drawCalls, idle);
}

}  // namespace
}  // namespace colouring_test
