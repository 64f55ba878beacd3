// The action manager through nodes on the real director: when actions start, tags and the
// busy count, pausing off stage and with the director, cleanup, and chains that end by
// removing or destroying their own node.
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "tests/engine/actions/ActionFixture.h"

namespace actiontest {
namespace {

using namespace engine::actions;
using engine::core::RefPtr;
using engine::core::Vec2;
using engine::scene::Director;
using engine::scene::Node;

// Many tests here call runAction directly and not start(), so the first frame stepped is time 0 of
// the action and an action of n frames ends on frame n + 1.
class ManagerTest : public ActionFixture {};

TEST_F(ManagerTest, AnInstantActionRunsOnTheNextFrameNotInsideRunAction) {
    auto* node = addNode();
    int calls = 0;
    node->runAction(CallFunc::create([&] { ++calls; }));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "it already counts as running";
    step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    step(5);
    EXPECT_EQ(calls, 1);
}

// An action added while the manager is working through a frame must not get that frame too, or a
// callback that keeps adding actions could hold the frame up. Three frames are stepped for two
// callbacks, so one that ran twice would show up as a third entry.
TEST_F(ManagerTest, AnActionRunByACallbackWaitsForTheNextFrame) {
    auto* node = addNode();
    std::vector<unsigned long long> frames;
    // The director's frame counter is read inside the callbacks, so the two entries can be
    // compared whatever number the test starts at.
    auto frame = [] { return Director::getInstance().getTotalFrames(); };
    node->runAction(CallFuncN::create([&](Node* self) {
        frames.push_back(frame());
        self->runAction(CallFunc::create([&] { frames.push_back(frame()); }));
    }));
    step(3);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

// Two actions share a tag on purpose. A lookup or a stop takes the one added first and leaves the
// other, so clearing a shared tag takes one call for each action. A tag that nothing carries finds
// null and stops nothing.
TEST_F(ManagerTest, TagsFindAndStopTheFirstMatch) {
    auto* node = addNode();
    auto* first = MoveBy::create(1.f, {10.f, 0.f});
    auto* second = RotateBy::create(1.f, 90.f);
    auto* forever = RepeatForever::create(RotateBy::create(1.f, 10.f));
    first->setTag(556);
    second->setTag(556);
    forever->setTag(123);
    node->runAction(first);
    node->runAction(second);
    node->runAction(forever);
    step(10);
    EXPECT_EQ(node->getActionByTag(556), first);
    EXPECT_EQ(node->getActionByTag(123), forever);
    EXPECT_EQ(node->getActionByTag(1034), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);

    node->stopActionByTag(556);
    EXPECT_EQ(node->getActionByTag(556), second);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    float x = node->getPositionX();
    step(10);
    EXPECT_EQ(node->getPositionX(), x) << "the stopped move stays where it was";

    node->stopActionByTag(1034);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    // The tagged turn needs 61 frames with its time 0 and has had 20, so it ends within these 60.
    // The endless one does not finish by itself and has to be stopped.
    step(60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "the forever action still runs";
    node->stopAction(forever);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ManagerTest, BusyNodesIgnoreTaps) {
    // A tap animates only a node that runs nothing: a second tap during the wobble is ignored.
    auto* chick = addNode();
    int accepted = 0;
    auto tap = [&] {
        // The guard relies on an action counting as running from the moment of runAction.
        // Otherwise a second tap before the next frame would start a second wobble.
        if (chick->getNumberOfRunningActions() > 0) return;
        ++accepted;
        chick->runAction(
            Sequence::create({RotateTo::create(1.f, 15.f), RotateTo::create(1.f, 0.f)}));
    };
    struct Row {
        int frame;
        int acceptedAfter;
    };
    // The wobble starts on the frame after the tap and lasts 120 frames from there.
    int at = 0;
    for (Row r :
         std::vector<Row>{{0, 1}, {30, 1}, {120, 1}, {121, 2}, {200, 2}, {241, 2}, {242, 3}}) {
        // The tap comes after the frame it is listed with. A wobble from the tap at 0 has its time
        // 0 on frame 1 and ends on frame 121, so a tap at 120 is ignored and one at 121 is taken.
        // That one ends on 121 + 121 = 242.
        step(r.frame - at);
        at = r.frame;
        tap();
        EXPECT_EQ(accepted, r.acceptedAfter) << "tap after frame " << r.frame;
    }

    auto* windmill = addNode();
    windmill->runAction(RepeatForever::create(RotateBy::create(4.f, 360.f)));
    // Ten seconds are two and a half turns of the windmill. A repeated action goes on counting as
    // one, so a node like this would ignore every tap under the rule above.
    step(600);
    EXPECT_EQ(windmill->getNumberOfRunningActions(), 1u);
}

TEST_F(ManagerTest, ActionsWaitOffStageAndResumeWhenTheNodeIsBack) {
    auto* node = addNode();
    start(node, MoveBy::create(1.f, {60.f, 0.f}));
    step(30);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);

    // The scene was keeping the node alive, so it needs an owner while it is off stage.
    RefPtr<Node> keep(node);
    // Passing false skips the cleanup: the actions stay on the node and just stop advancing.
    // removeFromParent() in the cleanup test below drops them.
    node->removeFromParentAndCleanup(false);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    scene_->addChild(node);
    // The move goes on from 30 points with no second time 0, so 29 frames bring it to 59 and one
    // more ends it.
    step(29);
    EXPECT_NEAR(node->getPositionX(), 59.f, 1e-3);
    step(1);
    EXPECT_EQ(node->getPositionX(), 60.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ManagerTest, AnActionGivenBeforeTheNodeIsOnStageStartsWhenItArrives) {
    // The reference keeps the node alive while frames pass without a parent.
    RefPtr<Node> node(Node::create());
    node->runAction(MoveBy::create(0.5f, {30.f, 0.f}));
    step(20);
    EXPECT_EQ(node->getPositionX(), 0.f);
    scene_->addChild(node);
    step(1);  // its time 0
    step(15);
    EXPECT_NEAR(node->getPositionX(), 15.f, 1e-3);
}

// Frames stepped while the director is paused give the move no time, and resuming does not make up
// for them: 15 points before the pause and 15 after it make 30.
TEST_F(ManagerTest, DirectorPauseFreezesActions) {
    auto* node = addNode();
    start(node, MoveBy::create(1.f, {60.f, 0.f}));
    step(15);
    Director::getInstance().pause();
    step(30);
    EXPECT_NEAR(node->getPositionX(), 15.f, 1e-3);
    Director::getInstance().resume();
    step(15);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
}

TEST_F(ManagerTest, CleanupStopsActionsForGood) {
    auto* node = addNode();
    RefPtr<Node> keep(node);
    int calls = 0;
    node->runAction(
        Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })}));
    node->runAction(RepeatForever::create(MoveBy::create(1.f, {10.f, 0.f})));
    step(10);
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Coming back on stage revives nothing, as the actions were dropped and not paused. The
    // callback, due after half a second, stays uncalled for a full one.
    scene_->addChild(node);
    float x = node->getPositionX();
    step(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->getPositionX(), x);

    node->runAction(MoveBy::create(1.f, {10.f, 0.f}));
    // The move is stopped before its first frame, so it has no effect at all.
    node->stopAllActions();
    step(10);
    EXPECT_EQ(node->getPositionX(), x);
}

TEST_F(ManagerTest, ChainThatRemovesItsOwnNodeDestroysItSafely) {
    bool destroyed = false;
    // The scene is left as the owner and no reference is held here, so the removal can really
    // destroy the piece. The pointer must not be used after that; the results are kept in local
    // variables.
    auto* piece = Probe::create(&destroyed);
    scene_->addChild(piece);
    int before = 0;
    float yAfter = 0.f;
    // A fall, then the callback, then the removal; a second action on the piece is stopped
    // by the removal's cleanup. The rest of the chain still runs in that step, on a node that
    // is still alive.
    piece->runAction(
        Sequence::create({MoveBy::create(0.1f, {0.f, -50.f}), CallFunc::create([&] { ++before; }),
                          RemoveSelf::create(),
                          CallFuncN::create([&](Node* self) { yAfter = self->getPositionY(); })}));
    piece->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
    // The fall takes 6 frames after time 0, so it ends on frame 7. These six leave it one frame
    // short, and the next step runs the end of the fall and the three instant actions together.
    step(6);
    EXPECT_FALSE(destroyed);
    step(1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(yAfter, -50.f);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    // Further frames run with the piece gone, which would bring out an entry the manager still
    // held for it.
    step(10);
}

TEST_F(ManagerTest, CallbackMayDestroyItsTargetAndOtherNodes) {
    bool destroyedSelf = false, destroyedOther = false;
    auto* confetti = Probe::create(&destroyedSelf);
    auto* other = Probe::create(&destroyedOther);
    scene_->addChild(confetti);
    scene_->addChild(other);
    // The other node's actions come later in the frame than the callback that ends it.
    confetti->runAction(CallFuncN::create([&](Node* self) {
        other->removeFromParent();
        // The callback stops another action of its own node while the manager is still working on
        // that node, and then removes the node. All three changes happen inside the first frame.
        self->stopActionByTag(123);
        self->removeFromParent();
    }));
    auto* flutter = RepeatForever::create(RotateBy::create(0.5f, 30.f));
    flutter->setTag(123);
    confetti->runAction(flutter);
    other->runAction(RepeatForever::create(MoveBy::create(1.f, {1.f, 0.f})));
    step();
    EXPECT_TRUE(destroyedSelf);
    EXPECT_TRUE(destroyedOther);
    step(5);
}

TEST_F(ManagerTest, FinishedAndStoppedActionsAreReleased) {
    // Draining first releases what is still waiting in the pool. Objects freed after the baseline
    // was taken would make the count fall and could hide a leak.
    engine::core::AutoreleasePool::current().drain();
    std::size_t baseline = engine::core::Ref::liveObjects();
    {
        auto* node = addNode();
        // The actions leave by different ways: this chain finishes by itself after about 12
        // frames, the endless turn goes with the node, and the 5 second delay is stopped by its
        // tag.
        node->runAction(Sequence::create(
            {MoveBy::create(0.1f, {1.f, 1.f}), CallFunc::create([] {}), DelayTime::create(0.1f)}));
        node->runAction(RepeatForever::create(RotateBy::create(0.2f, 5.f)));
        auto* tagged = DelayTime::create(5.f);
        tagged->setTag(7);
        node->runAction(tagged);
        step(30);
        node->stopActionByTag(7);
        step(30);
        node->removeFromParent();
    }
    // One more frame lets the pool release what was handed to it before the objects are counted.
    step();
    EXPECT_EQ(engine::core::Ref::liveObjects(), baseline);
}

}  // namespace
}  // namespace actiontest
