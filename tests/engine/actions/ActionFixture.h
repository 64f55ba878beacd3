// The engine on the manual clock with a running scene, plus the helpers the action tests
// share: nodes on stage, and running an action so that its first frame (time 0) has passed.
#pragma once

#include <gtest/gtest.h>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineFixture.h"

namespace actiontest {

class ActionFixture : public testsupport::EngineFixture {
  protected:
    // A node on stage at `position`, owned by the scene.
    engine::scene::Node* addNode(engine::core::Vec2 position = {}) {
        engine::scene::Node* node = engine::scene::Node::create();
        node->setPosition(position);
        scene_->addChild(node);
        return node;
    }

    // Runs the action and steps the frame in which it starts, where its time is 0. After that
    // step(k) leaves the action k frames (k/60 s) in.
    engine::actions::Action* start(engine::scene::Node* node, engine::actions::Action* action) {
        node->runAction(action);
        step();
        return action;
    }
};

// A node that reports its destruction.
class Probe : public engine::scene::Node {
  public:
    static Probe* create(bool* destroyed) {
        auto* p = new Probe(destroyed);
        p->autorelease();
        return p;
    }
    ~Probe() override { *destroyed_ = true; }

  private:
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    bool* destroyed_;
};

}  // namespace actiontest
