/*
 * Checks how scene nodes place, draw, tint and time themselves and their children. Most tests
 * attach nodes to the fixture's scene_, which puts them on stage, and compare the results with
 * values worked out beforehand. Call order is checked through two recording subclasses that append
 * to a vector owned by the test, so that vector must exist for as long as the nodes can log. A
 * node that has no parent for part of a test and is still needed is retained and released by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Harness.h"

namespace {

using engine::core::Rect;
using engine::core::Size;
using engine::core::Vec2;
using engine::scene::Node;

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

class NodeTest : public testsupport::EngineFixture {};

struct TransformCase {
    const char* name;
    Vec2 position, anchor;
    float scaleX, scaleY, rotation;
    Vec2 local, world;
};

// The last row, traced: in a 100x50 box the centre anchor is local (50, 25), so local (100, 50)
// lies (50, 25) away from it; half a turn makes that (-50, -25), and from position (100, 100) the
// point lands on (50, 75).
TEST_F(NodeTest, ConvertsBetweenNodeAndWorldSpace) {
    // A 100x50 box; world points worked out by hand.
    const TransformCase cases[] = {
        {"plain", {10, 20}, {0, 0}, 1, 1, 0, {5, 5}, {15, 25}},
        {"centred anchor", {100, 100}, {0.5f, 0.5f}, 1, 1, 0, {50, 25}, {100, 100}},
        {"scaled", {0, 0}, {0, 0}, 2, 3, 0, {10, 10}, {20, 30}},
        {"mirrored", {200, 0}, {0, 0}, -1, 1, 0, {10, 0}, {190, 0}},
        // Clockwise: the local +x axis points down the screen after a 90 degree turn.
        {"rotated clockwise", {0, 0}, {0, 0}, 1, 1, 90, {10, 0}, {0, -10}},
        {"rotated about anchor", {100, 100}, {0.5f, 0.5f}, 1, 1, 180, {100, 50}, {50, 75}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        n->setContentSize({100, 50});
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        scene_->addChild(n);
        expectNear(n->convertToWorldSpace(c.local), c.world);
        expectNear(n->convertToNodeSpace(c.world), c.local);
        n->removeFromParent();
    }
}

// The parent's origin is at 500 - 0.5 * 200 * 2 = 300 and 400 - 0.5 * 100 * 0.5 = 375; the child
// adds 200 * 2 and 100 * 0.5, giving (700, 425).
TEST_F(NodeTest, ChildPositionsCountFromTheParentsContentOrigin) {
    Node* parent = Node::create();
    parent->setContentSize({200, 100});
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition({500, 400});
    parent->setScale(2.f, 0.5f);  // non-uniform stretch distorts the child the same way
    Node* child = Node::create();
    child->setPosition({200, 100});  // the parent's top-right corner
    parent->addChild(child);
    scene_->addChild(parent);
    expectNear(child->convertToWorldSpace({0, 0}), {700, 425});
}

// Were the centre anchor applied, the origin of a 1024x768 layer at (0, 0) would convert to (-512,
// -384).
TEST_F(NodeTest, LayersPlaceThemselvesFromTheBottomLeftWhateverTheirAnchor) {
    auto* layer = engine::scene::Layer::create();
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setPosition({0, 0});
    scene_->addChild(layer);
    EXPECT_EQ(layer->getContentSize(), Size(1024, 768));
    expectNear(layer->convertToWorldSpace({0, 0}), {0, 0});
}

// A skew of 45 degrees on x shifts a point sideways by its height times tan 45, so (0, 10) moves
// to (10, 10) and keeps its height.
TEST_F(NodeTest, SkewShearsAlongTheOtherAxis) {
    Node* n = Node::create();
    n->setSkewX(45.f);
    scene_->addChild(n);
    expectNear(n->convertToWorldSpace({0, 10}), {10, 10});
}

// Half scale makes the box 50x25 and the quarter turn swaps that to 25 wide and 50 high. Centred
// on (300, 200), it runs from 287.5 to 312.5 across and from 175 to 225 up.
TEST_F(NodeTest, BoundingBoxIsTheTransformedContentInParentSpace) {
    Node* n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition({300, 200});
    n->setScale(0.5f);
    n->setRotation(90);
    Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 287.5f, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 312.5f, 1e-3);
    EXPECT_NEAR(box.getMinY(), 175.f, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 225.f, 1e-3);
}

// Records the order in which nodes are drawn.
class DrawRecorder : public Node {
  public:
    static DrawRecorder* create(std::vector<std::string>* log, std::string name) {
        auto* n = new DrawRecorder(log, std::move(name));
        return engine::core::autoreleasedOrNull(n, true);
    }
    void draw(engine::render::Renderer&, const engine::core::Mat4&, std::uint32_t) override {
        log_->push_back(name_);
    }
    // Starts the walk at this node with an identity matrix, so a tree that is on no scene can be
    // drawn on demand.
    void visitAll(engine::render::Renderer& renderer) {
        visit(renderer, engine::core::Mat4::identity(), 0);
    }

  private:
    DrawRecorder(std::vector<std::string>* log, std::string name)
        : log_(log), name_(std::move(name)) {
        setName(name_);
    }
    std::vector<std::string>* log_;
    std::string name_;
};

TEST_F(NodeTest, DrawOrderFollowsZThenArrivalWithNegativeZBehindTheParent) {
    testsupport::Harness harness;
    ASSERT_TRUE(harness.ok());
    std::vector<std::string> log;
    auto* root = DrawRecorder::create(&log, "parent");
    // The root has no parent to own it, so the test holds a reference until the release at the
    // end.
    root->retain();
    root->addChild(DrawRecorder::create(&log, "a z1"), 1);
    root->addChild(DrawRecorder::create(&log, "b z0"), 0);
    root->addChild(DrawRecorder::create(&log, "c z-1"), -1);
    root->addChild(DrawRecorder::create(&log, "d z1"), 1);
    Node* e = DrawRecorder::create(&log, "e z0");
    root->addChild(e, 0);
    root->visitAll(harness.renderer());
    EXPECT_EQ(log, (std::vector<std::string>{"c z-1", "parent", "b z0", "e z0", "a z1", "d z1"}));

    // Re-inserting with the same z makes the child the newest of its band.
    log.clear();
    root->reorderChild(root->getChildByName("b z0"), 0);
    root->visitAll(harness.renderer());
    EXPECT_EQ(log, (std::vector<std::string>{"c z-1", "parent", "e z0", "b z0", "a z1", "d z1"}));

    log.clear();
    e->setVisible(false);
    root->visitAll(harness.renderer());
    EXPECT_EQ(log, (std::vector<std::string>{"c z-1", "parent", "b z0", "a z1", "d z1"}));
    root->release();
}

// Records life-cycle calls, with the parent link as seen inside onExit.
class LifeRecorder : public Node {
  public:
    static LifeRecorder* create(std::vector<std::string>* log, std::string name) {
        auto* n = new LifeRecorder(log, std::move(name));
        return engine::core::autoreleasedOrNull(n, true);
    }
    // Logs before calling the base, which passes the call on to the children; the other way round
    // the child would be listed ahead of its parent.
    void onEnter() override {
        log_->push_back(name_ + " enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back(name_ + " finished");
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        // Reads the link at the moment of the call, which shows that a node is told to exit before
        // it is detached.
        log_->push_back(name_ + (getParent() ? " exit with parent" : " exit orphaned"));
        Node::onExit();
    }
    void cleanup() override {
        log_->push_back(name_ + " cleanup");
        Node::cleanup();
    }

  private:
    LifeRecorder(std::vector<std::string>* log, std::string name)
        : log_(log), name_(std::move(name)) {}
    std::vector<std::string>* log_;
    std::string name_;
};

// The child joins while its parent is still off stage, so nothing is logged until scene_ takes the
// parent. Each phase then runs through both nodes, parent first, before the next phase begins.
TEST_F(NodeTest, LifeCycleOrderOnAddAndRemove) {
    std::vector<std::string> log;
    auto* parent = LifeRecorder::create(&log, "parent");
    parent->addChild(LifeRecorder::create(&log, "child"));
    scene_->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"parent enter", "child enter", "parent finished",
                                             "child finished"}));
    log.clear();
    parent->removeFromParentAndCleanup(true);
    EXPECT_EQ(log, (std::vector<std::string>{"parent exit with parent", "child exit with parent",
                                             "parent cleanup", "child cleanup"}));
}

TEST_F(NodeTest, TimersWaitOffStageAndStopWithCleanup) {
    Node* n = Node::create();
    // The node is off the scene for whole frames and is added back later, so the test needs its
    // own reference.
    n->retain();
    int calls = 0;
    // An interval of 0 fires once a frame, which is why three steps count as three calls.
    n->schedule([&](float) { ++calls; }, 0.f, "count");
    step(3);
    EXPECT_EQ(calls, 0) << "not on stage yet";
    scene_->addChild(n);
    step(3);
    EXPECT_EQ(calls, 3);
    n->removeFromParentAndCleanup(false);
    step(3);
    EXPECT_EQ(calls, 3) << "paused off stage";
    scene_->addChild(n);
    step(1);
    EXPECT_EQ(calls, 4) << "resumed on return";
    // With cleanup the timer is dropped, not paused, so adding the node back does not revive it.
    n->removeFromParentAndCleanup(true);
    scene_->addChild(n);
    step(3);
    EXPECT_EQ(calls, 4) << "cleanup ended it";
    n->release();
}

TEST_F(NodeTest, OpacityAndColourStayWithTheNodeUnlessCascading) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(0);
    parent->setColor({100, 100, 100});
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedColor(), engine::core::Color3B::white());
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 0);
    EXPECT_EQ(child->getDisplayedColor(), (engine::core::Color3B{100, 100, 100}));
    parent->setOpacity(128);
    child->setOpacity(128);
    // The two opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, kept as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
}

}  // namespace
