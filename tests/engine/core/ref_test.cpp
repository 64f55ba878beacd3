/*
 * Checks when reference-counted objects die, first singly and then as whole scenes. The
 * single-object tests read a flag set by the destructor and drain the autorelease pool themselves.
 * The scene tests compare the number of live objects with a count taken beforehand and let step()
 * end the frame that frees them.
 */
#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::core::AutoreleasePool;
using engine::core::Ref;
using engine::core::RefPtr;
using engine::scene::Node;

// Writes to the given flag when destroyed, so the flag must outlive the object.
class Probe : public Ref {
public:
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { *destroyed_ = true; }
    static Probe* create(bool* destroyed) {
        auto* p = new Probe(destroyed);
        return engine::core::autoreleasedOrNull(p, true);
    }

private:
    bool* destroyed_;
};

TEST(RefTest, AutoreleasedObjectDiesWhenThePoolDrainsUnlessRetained) {
    bool dropped = false, kept = false;
    Probe::create(&dropped);
    // The pool and the owner each hold a reference, two in all; draining takes the pool's and
    // leaves 1.
    RefPtr<Probe> owner(Probe::create(&kept));
    AutoreleasePool::current().drain();
    EXPECT_TRUE(dropped);
    EXPECT_FALSE(kept);
    EXPECT_EQ(owner->getReferenceCount(), 1u);
    owner.reset();
    EXPECT_TRUE(kept);
}

TEST(RefTest, FailedInitReleasesTheHalfBuiltObject) {
    bool destroyed = false;
    auto* p = new Probe(&destroyed);
    // With false the object is released at once, without waiting for a drain.
    EXPECT_EQ(engine::core::autoreleasedOrNull(p, false), nullptr);
    EXPECT_TRUE(destroyed);
}

class SceneLifetimeTest : public testsupport::EngineFixture {};

TEST_F(SceneLifetimeTest, BuildingAndTearingDownScenesLeavesNoLiveObjects) {
    step();
    const std::size_t baseline = Ref::liveObjects();
    for (int round = 0; round < 1000; ++round) {
        auto* scene = engine::scene::Scene::create();
        for (int i = 0; i < 5; ++i) {
            Node* holder = Node::create();
            holder->addChild(Node::create(), i - 2, i);
            scene->addChild(holder, i);
        }
        engine::scene::Director::getInstance().replaceScene(scene);
        step();
    }
    // The last round's scene, 11 nodes with its holders and their children, is still running; an
    // empty one replaces it before the count.
    engine::scene::Director::getInstance().replaceScene(engine::scene::Scene::create());
    step();
    EXPECT_EQ(Ref::liveObjects(), baseline);
}

TEST_F(SceneLifetimeTest, SceneBuiltButNeverRunDiesAtTheEndOfTheFrame) {
    const std::size_t baseline = Ref::liveObjects();
    engine::scene::Scene::create()->addChild(Node::create());
    EXPECT_EQ(Ref::liveObjects(), baseline + 2);
    step();
    EXPECT_EQ(Ref::liveObjects(), baseline);
}

}  // namespace
