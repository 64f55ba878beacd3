// Base of every action: something that changes a node over time. The action manager retains
// a running action and steps it once per frame with the frame's dt. An action runs on one node
// at a time; clone it to run the same motion on another.
#pragma once

#include "engine/core/Ref.h"

namespace engine::scene {
class Node;
}

namespace engine::actions {

class Action : public core::Ref {
  public:
    static constexpr int kInvalidTag = -1;

    // Called once when the action starts running on `target`, and again by repeats at the
    // start of every pass.
    virtual void startWithTarget(scene::Node* target) { target_ = target; }
    // Called by the manager each frame with the frame's dt.
    virtual void step(float dt) = 0;
    // Called when the action ends or is stopped; after it the target is no longer used. The
    // target may already be on its way out, so no stop() touches it.
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const = 0;
    // A fresh, autoreleased copy that has not started, without the tag.
    virtual Action* clone() const = 0;
    // The opposite action, autoreleased, or null where an action has none.
    virtual Action* reverse() const { return nullptr; }

    scene::Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;

    scene::Node* target_ = nullptr;

  private:
    int tag_ = kInvalidTag;
};

}  // namespace engine::actions
