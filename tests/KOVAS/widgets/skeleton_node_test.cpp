// The touchable skeleton driven through the headless harness: outline hit tests on a region,
// a bounding box and a mesh (inside, outside, on each kind of edge), the whole-skeleton box,
// press/release/cancel with slide-off, second fingers, pass-through and disabled nodes,
// completion listeners around removal, and the delayed removal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "KOVAS/touch/KOVAS_SkeletonNode.h"
#include "engine/input/EventDispatcher.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/FileUtils.h"
#include "tests/KOVAS/widgets/WidgetFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PagePicture.h"

namespace widgets_test {
namespace {

using engine::core::RefPtr;
using engine::core::Vec2;
using kovas::KOVAS_selector;
using kovas::KOVAS_SkeletonNode;

// Three pictures on the root bone: a 40x40 square centred at (-100, 0), a right-angled wedge
// bounding box with its corner at the origin and 40-point legs, and a diamond mesh centred at
// (100, 0) reaching 20 points out. "pop" lasts half a second and moves nothing.
constexpr const char* kShapes = R"({
  "bones": [{"name": "root"}],
  "slots": [
    {"name": "square", "bone": "root", "attachment": "square"},
    {"name": "wedge", "bone": "root", "attachment": "wedge"},
    {"name": "gem", "bone": "root", "attachment": "gem"}
  ],
  "skins": {"default": {
    "square": {"square": {"x": -100, "width": 40, "height": 40}},
    "wedge": {"wedge": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 40, 0, 0, 40]}},
    "gem": {"gem": {"type": "mesh", "hull": 4,
                    "vertices": [100, -20, 120, 0, 100, 20, 80, 0],
                    "uvs": [0.5, 1, 1, 0.5, 0.5, 0, 0, 0.5],
                    "triangles": [0, 1, 2, 0, 2, 3]}}
  }},
  "animations": {"pop": {"bones": {"root": {"translate": [
      {"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 0}]}}}}
})";
// Two 32 x 32 regions side by side on one 64 x 32 page, at the places SetUp paints. The wedge has
// no region because a bounding box is never drawn. The square measures 40 x 40 in the tests
// because its attachment says so, whatever its region's size here.
constexpr const char* kShapesAtlas =
    "shapes.png\nsize: 64,32\nsquare\n  xy: 0, 0\n  size: 32, 32\ngem\n  xy: 32, 0\n"
    "  size: 32, 32\n";
// Node space has its origin here, so while a node is unscaled a node-space point p lies under a
// finger at kAt + p: the square's centre (-100, 0) is touched at (200, 300).
const Vec2 kAt{300.f, 300.f};

// The skeleton, its atlas and its picture are written to disk for each test, so the nodes load
// through the ordinary file path. One log collects the callbacks of whatever nodes a test adds, in
// the order they come.
class SkeletonNodeTest : public WidgetTest {
  protected:
    // The harness comes first, as its writable folder is needed. The three files must then be in
    // place and their folder searchable before a test calls add().
    void SetUp() override {
        WidgetTest::SetUp();
        const std::string folder = h().writableFolder() + "/shapes/";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "shapes.json") << kShapes;
        std::ofstream(folder + "shapes.atlas") << kShapesAtlas;
        // Each entry gives x, y, width, height and a colour. The two rectangles have to match the
        // atlas regions above: red for the square, green for the gem.
        ASSERT_TRUE(
            tests::writePagePicture(folder + "shapes.png", 64, 32,
                                    {{0, 0, 32, 32, 255, 0, 0}, {32, 0, 32, 32, 0, 255, 0}}));
        // From here the bare names "shapes.json" and "shapes.atlas" used by add() and by the
        // failure cases resolve to this folder, ahead of the other search paths.
        engine::storage::FileUtils::getInstance().prependSearchPath(folder);
        log_ = CallbackLog::create();
    }

    // Builds a node at kAt with its three callbacks going to log_, puts it on the scene and runs
    // one frame. The result is a plain pointer: the scene keeps the node alive, so a test that
    // removes it and still wants to look at it must take a RefPtr first. A failed load returns
    // null after recording the failure, and callers assert on that.
    KOVAS_SkeletonNode* add(bool noTouchListener = false) {
        KOVAS_SkeletonNode* node =
            KOVAS_SkeletonNode::create("shapes.json", "shapes.atlas", noTouchListener);
        EXPECT_NE(node, nullptr);
        if (!node) return nullptr;
        node->setPosition(kAt);
        node->setSelectorPressed(log_.get(), KOVAS_selector(&CallbackLog::pressed));
        node->setSelectorReleased(log_.get(), KOVAS_selector(&CallbackLog::released));
        node->setSelectorCancelled(log_.get(), KOVAS_selector(&CallbackLog::cancelled));
        scene()->addChild(node);
        h().step();
        return node;
    }

    // The index follows the order of "slots" in kShapes: 0 is the square, 1 the wedge, 2 the gem.
    // The reference points into the node's own skeleton and is good only while that node lives.
    static const engine::skeleton::Slot& slot(KOVAS_SkeletonNode* node, int index) {
        return node->getSkeleton()->getSkeleton().slots()[index];
    }

    // Names and senders pile up across the touches of a test, so a loop over cases has to clear
    // them between cases.
    RefPtr<CallbackLog> log_;
};

// A listener behind every node, claiming whatever reaches it.
class Behind {
  public:
    // Counts each touch that gets this far. The comma expression increments first and then returns
    // true, which claims the touch. The high fixed priority puts this listener after the nodes, so
    // a node that swallows keeps the count at zero.
    Behind() {
        listener_ = engine::input::EventListenerTouchOneByOne::create();
        listener_->onTouchBegan = [this](engine::input::Touch*) { return ++began, true; };
        dispatcher().addEventListenerWithFixedPriority(listener_.get(), 100);
    }
    // The callback holds a bare pointer to this object, so the listener has to leave the
    // dispatcher before the object goes, or a later touch would write into a dead counter.
    ~Behind() { dispatcher().removeEventListener(listener_.get()); }
    int began = 0;

  private:
    static engine::input::EventDispatcher& dispatcher() {
        return engine::scene::Director::getInstance().getEventDispatcher();
    }
    RefPtr<engine::input::EventListenerTouchOneByOne> listener_;
};

// Asks slotContainsPoint directly, with points in node space and no touches, so neither kAt nor
// the whole-skeleton box plays a part. What matters most here is which edges count as inside.
TEST_F(SkeletonNodeTest, SlotOutlinesContainWhatTheWindingRuleSays) {
    KOVAS_SkeletonNode* node = add();
    ASSERT_TRUE(node);
    struct Case {
        int slot;
        Vec2 point;  // node space
        bool inside;
        const char* why;
    };
    // The square covers x from -120 to -80 and y from -20 to 20; its left and bottom edges are in,
    // its right and top edges out. In the wedge, x + y must stay under 40: 19.5 + 19.5 = 39 is in,
    // 20 + 20 = 40 is out. On the gem's edges the distances from its centre add up to 20: the
    // lower left side is in, the lower right side out.
    const Case cases[] = {
        {0, {-100, 0}, true, "square centre"},
        {0, {-125, 0}, false, "left of the square"},
        {0, {-100, 25}, false, "above the square"},
        {0, {-100, -20}, true, "square bottom edge"},
        {0, {-100, 20}, false, "square top edge"},
        {0, {-120, 0}, true, "square left edge"},
        {0, {-80, 0}, false, "square right edge"},
        {0, {10, 10}, false, "the square does not reach the wedge"},
        {1, {10, 10}, true, "inside the wedge"},
        {1, {30, 30}, false, "beyond the wedge's long side"},
        {1, {20, 0}, true, "wedge bottom edge"},
        {1, {0, 20}, true, "wedge left edge"},
        {1, {20, 20}, false, "on the wedge's long side"},
        {1, {19.5f, 19.5f}, true, "just inside the long side"},
        {1, {-1, 20}, false, "left of the wedge"},
        {2, {100, 0}, true, "gem centre"},
        {2, {115, 15}, false, "outside the gem's upper right side"},
        {2, {90, -10}, true, "on the gem's lower left side"},
        {2, {110, -10}, false, "on the gem's lower right side"},
        {2, {100, 21}, false, "above the gem's top"},
        {2, {-100, 0}, false, "the gem does not reach the square"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(node->slotContainsPoint(slot(node, c.slot), c.point), c.inside);
    }
}

// Runs the same points through both hit modes. Two of them tell the modes apart: (60, 0) lies in
// the box but between the wedge, which ends at 40, and the gem, which starts at 80; (5, 30) is
// above the box's top at 20 yet inside the wedge, since 5 + 30 is under 40.
TEST_F(SkeletonNodeTest, TouchesHitTheSkeletonBoxOrTheSlotOutlines) {
    KOVAS_SkeletonNode* node = add();
    ASSERT_TRUE(node);
    // The box spans the square and the gem (-120..120, -20..20); the wedge's bounding box is
    // an outline only and adds nothing to it.
    struct Case {
        Vec2 point;  // node space
        bool byBox, bySlots;
        const char* why;
    };
    const Case cases[] = {
        {{-100, 0}, true, true, "on the square"},
        {{100, 0}, true, true, "on the gem"},
        {{60, 0}, true, false, "between the pictures, inside the box"},
        {{5, 30}, false, true, "in the wedge above the box"},
        {{0, -30}, false, false, "below everything"},
    };
    for (bool slots : {false, true}) {
        node->setCheckSingleSlots(slots);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.why) + (slots ? " (slots)" : " (box)"));
            log_->names.clear();
            // The tap goes through the dispatcher in world coordinates. A miss must leave the log
            // empty, with neither a press nor a release.
            h().tap(kAt + c.point);
            const bool expected = slots ? c.bySlots : c.byBox;
            EXPECT_EQ(log_->joined(), expected ? "pressed,released" : "");
        }
    }
    // The loop left the node checking single slots, and this point is the square's centre, which
    // was a hit a moment ago; visibility is the one thing that changed.
    node->setVisible(false);
    log_->names.clear();
    h().tap(kAt + Vec2{-100, 0});
    EXPECT_EQ(log_->joined(), "") << "an invisible node is never hit";
}

// The boxes come out in the parent's space: the slot's node-space extent is scaled first and then
// moved by the node's position.
TEST_F(SkeletonNodeTest, SlotBoundingBoxesFollowTheNodesScaleAndPosition) {
    KOVAS_SkeletonNode* node = add();
    ASSERT_TRUE(node);
    node->setScale(2.f, 0.5f);
    using engine::core::Rect;
    // Worked for the square: x from -120 to -80 doubles to -240 to -160, and y from -20 to 20
    // halves to -10 to 10. Adding 300 to both gives a corner at (60, 290) and a size of 80 x 20.
    EXPECT_EQ(node->slotBoundingBox(slot(node, 0)), Rect(300 - 240, 300 - 10, 80, 20));
    EXPECT_EQ(node->slotBoundingBox(slot(node, 1)), Rect(300, 300, 80, 20));
    EXPECT_EQ(node->slotBoundingBox(slot(node, 2)), Rect(300 + 160, 300 - 10, 80, 20));
    // With its picture taken away the slot must give a default rectangle and contain no point,
    // even at what was the square's centre, instead of answering from the old outline.
    node->getSkeleton()->getSkeleton().setAttachment(0, "");
    EXPECT_EQ(node->slotBoundingBox(slot(node, 0)), Rect());
    EXPECT_FALSE(node->slotContainsPoint(slot(node, 0), {-100, 0})) << "an empty slot";
}

// One node goes through four whole touches in a row, so each case also proves that the one before
// left nothing behind: no pressed flag, no finger id, no last touch.
TEST_F(SkeletonNodeTest, PressReleaseCancelAndSlideOff) {
    KOVAS_SkeletonNode* node = add();
    ASSERT_TRUE(node);
    // The skeleton's box reaches from y 280 to 320 on stage, so the off point at y 100 is well
    // clear of it.
    const Vec2 on = kAt + Vec2{-100, 0}, off = kAt + Vec2{0, -200};
    struct Case {
        const char* name;
        bool releaseAnywhere;
        bool cancel;
        Vec2 end;
        const char* calls;
    };
    const Case cases[] = {
        {"tap", false, false, on, "pressed,released"},
        {"slide off", false, false, off, "pressed"},
        {"slide off, release anywhere", true, false, off, "pressed,released"},
        {"cancelled", false, true, on, "pressed,cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_->names.clear();
        node->setDisableCheckTouchInside(c.releaseAnywhere);
        h().touchBegan(0, on);
        EXPECT_TRUE(node->getIsPressed());
        EXPECT_EQ(node->getCurrTouchId(), 0);
        ASSERT_NE(node->getLastTouch(), nullptr);
        h().touchMoved(0, c.end);
        // The pressed flag follows the finger's place even when a release anywhere is allowed. In
        // that case the flag is already false when the finger lifts, yet the released callback
        // still comes, so the callback can't be judged by the flag.
        EXPECT_EQ(node->getIsPressed(), c.end == on);
        EXPECT_EQ(node->getLastTouch()->getLocation(), c.end);
        if (c.cancel)
            h().touchCancelled(0, c.end);
        else
            h().touchEnded(0, c.end);
        EXPECT_EQ(log_->joined(), c.calls);
        EXPECT_FALSE(node->getIsPressed());
        // -1 stands for no finger. It can't be mixed up with the first finger, whose id is 0.
        EXPECT_EQ(node->getCurrTouchId(), -1);
        EXPECT_EQ(node->getLastTouch(), nullptr);
        for (engine::core::Ref* sender : log_->senders)
            EXPECT_EQ(sender, node);
        log_->senders.clear();
    }
}

// Swallowing and claiming are separate matters. An enabled node gets its callbacks whether or not
// it swallows. A disabled one refuses the touch outright, so its swallow setting has no effect; a
// touch object differs here, as it still swallows when disabled.
TEST_F(SkeletonNodeTest, WhatReachesTheListenerBehind) {
    const Vec2 on = kAt + Vec2{-100, 0};
    struct Case {
        const char* name;
        bool enabled, notPassThrough, noListener;
        int behind;
        const char* calls;
    };
    const Case cases[] = {
        {"passes through by default", true, false, false, 1, "pressed,released"},
        {"swallowed", true, true, false, 0, "pressed,released"},
        {"disabled does not claim, even swallowing", false, true, false, 1, ""},
        {"a play-only node takes no touches", true, true, true, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference keeps the node usable up to its removal at the end of the round. That
        // removal matters: a node left on stage would answer the next case's tap as well and spoil
        // both the count and the log.
        RefPtr<KOVAS_SkeletonNode> node(add(c.noListener));
        ASSERT_TRUE(node);
        node->setEnabled(c.enabled);
        node->setNotPassThrough(c.notPassThrough);
        Behind behind;
        log_->names.clear();
        h().tap(on);
        EXPECT_EQ(behind.began, c.behind);
        EXPECT_EQ(log_->joined(), c.calls);
        node->removeFromParent();
    }
}

// The second finger lands on the gem, well inside the node's box, so it is turned away because a
// finger is already tracked and not because it missed. As the node swallows, the single touch
// counted behind it can't be the first finger.
TEST_F(SkeletonNodeTest, ASecondFingerOnAPressedNodeIsNotClaimed) {
    KOVAS_SkeletonNode* node = add();
    ASSERT_TRUE(node);
    node->setNotPassThrough(true);
    Behind behind;
    h().touchBegan(0, kAt + Vec2{-100, 0});
    h().touchBegan(1, kAt + Vec2{100, 0});
    EXPECT_EQ(behind.began, 1) << "the second finger went on";
    EXPECT_EQ(node->getCurrTouchId(), 0);
    h().touchEnded(1, kAt + Vec2{100, 0});
    EXPECT_EQ(log_->joined(), "pressed") << "the second finger's end is not the tracked one";
    h().touchEnded(0, kAt + Vec2{-100, 0});
    EXPECT_EQ(log_->joined(), "pressed,released");
}

// The finger lifts while the node is off stage. Had the node kept id 0 as its current finger, it
// would turn away the next touch just as it does a second finger, so the closing tap is the real
// check.
TEST_F(SkeletonNodeTest, ANodeTakenOffStageMidTouchTakesNewTouchesWhenBack) {
    RefPtr<KOVAS_SkeletonNode> node(add());
    ASSERT_TRUE(node);
    h().touchBegan(0, kAt + Vec2{-100, 0});
    // The node leaves without cleanup, as one does when it is being moved to another place; the
    // RefPtr keeps it alive until it is added again.
    node->removeFromParentAndCleanup(false);
    h().touchEnded(0, kAt + Vec2{-100, 0});
    EXPECT_FALSE(node->getIsPressed());
    EXPECT_EQ(node->getCurrTouchId(), -1);
    scene()->addChild(node.get());
    log_->names.clear();
    h().tap(kAt + Vec2{-100, 0});
    EXPECT_EQ(log_->joined(), "pressed,released");
}

// The three nodes cover the ways a half-second animation can end: played out, cut off by removal
// while the node lives on, and cut off by the node's destruction.
TEST_F(SkeletonNodeTest, ACompletionListenerFiresOnceAndNeverAfterTheNodeWasRemoved) {
    KOVAS_SkeletonNode* stays = add();
    RefPtr<KOVAS_SkeletonNode> removed(add());
    KOVAS_SkeletonNode* destroyed = add();
    ASSERT_TRUE(stays && removed && destroyed);
    int staysDone = 0, removedDone = 0, destroyedDone = 0;
    // The returned listener refers to the caller's counter itself, not to a copy, so the three
    // counters must stay in scope for as long as the animations run.
    auto count = [](int& n) { return [&n](engine::skeleton::TrackEntry*) { ++n; }; };
    stays->getSkeleton()->setAnimation(0, "pop", false)->setCompleteListener(count(staysDone));
    removed->getSkeleton()->setAnimation(0, "pop", false)->setCompleteListener(count(removedDone));
    destroyed->getSkeleton()
        ->setAnimation(0, "pop", false)
        ->setCompleteListener(count(destroyedDone));
    h().runFor(0.25f);
    removed->removeFromParent();
    destroyed->removeFromParent();  // its last owner: gone now
    // The removals fell at 0.25 s, halfway through "pop". Two more seconds go far past its end at
    // 0.5 s, enough for a late or repeated call to show up.
    h().runFor(2.f);
    EXPECT_EQ(staysDone, 1);
    EXPECT_EQ(removedDone, 0);
    EXPECT_EQ(destroyedDone, 0);
}

TEST_F(SkeletonNodeTest, DelayedRemovalWaitsOneSecondOnStageAndDiesWithTheNode) {
    KOVAS_SkeletonNode* node = add();
    ASSERT_TRUE(node);
    node->getSkeleton()->setAnimation(0, "pop", true);
    node->removeSkeletonFromParentWithDelay();
    h().runFor(0.5f);
    node->removeSkeletonFromParentWithDelay();  // asking again does not postpone it
    h().runFor(0.4f);
    ASSERT_EQ(node->getParent(), scene());
    // Track time runs on through the loops instead of starting over every half second, so about
    // 0.9 is expected here.
    EXPECT_GT(node->getSkeleton()->getState().getCurrent(0)->getTrackTime(), 0.85f)
        << "it keeps animating meanwhile";
    log_->names.clear();
    h().tap(kAt + Vec2{-100, 0});
    EXPECT_EQ(log_->joined(), "pressed,released") << "and keeps taking touches";
    // The scene is about to drop the node, and this reference lets the checks below still read its
    // parent and its actions.
    RefPtr<KOVAS_SkeletonNode> watch(node);
    h().runFor(0.1f);
    EXPECT_EQ(watch->getParent(), nullptr);
    EXPECT_EQ(watch->getNumberOfRunningActions(), 0u);
    log_->names.clear();
    h().tap(kAt + Vec2{-100, 0});
    EXPECT_EQ(log_->joined(), "") << "gone from the stage, it takes no touches";

    // A node its owner destroys first takes the pending removal with it.
    KOVAS_SkeletonNode* early = add();
    ASSERT_TRUE(early);
    early->removeSkeletonFromParentWithDelay();
    h().runFor(0.5f);
    early->removeFromParent();
    // This runs to 1.5 s after the request, beyond the moment the removal would have come due. A
    // removal that outlived its node would act on freed memory here.
    h().runFor(1.f);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

// A factory that can't load must return null and report it once: one logged problem for each case,
// neither silence nor a string of follow-up errors. In the missing-atlas case the skeleton file
// does exist, so the failure comes from the second file.
TEST_F(SkeletonNodeTest, BinarySkeletonsAndMissingFilesGiveNullWithALogLine) {
    const struct {
        const char* name;
        // Each creation is wrapped in a function so that it runs inside the loop, while that
        // case's log capture is listening, and not when the table is built.
        std::function<KOVAS_SkeletonNode*()> make;
    } cases[] = {
        {"binary",
         [] { return KOVAS_SkeletonNode::createWithBinary("shapes.skel", "shapes.atlas"); }},
        {"binary, play only",
         [] { return KOVAS_SkeletonNode::createWithBinary("shapes.skel", "shapes.atlas", true); }},
        {"missing skeleton",
         [] { return KOVAS_SkeletonNode::create("absent.json", "shapes.atlas"); }},
        {"missing atlas", [] { return KOVAS_SkeletonNode::create("shapes.json", "absent.atlas"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tests::LogCapture log;
        EXPECT_EQ(c.make(), nullptr);
        EXPECT_EQ(log.problems(), 1u);
    }
}

}  // namespace
}  // namespace widgets_test
