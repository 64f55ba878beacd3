// What every touch and key listener shares: its kind and how it is registered with the event
// dispatcher (fixed priority, or tied to a node and ordered by the drawing order).
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"

namespace engine::scene {
class Node;
}

namespace engine::input {

// The dispatcher retains the listeners it holds; a removed listener that its owner kept can be
// added again. Callbacks should hold their node by plain pointer: the node owns the listener's
// registration, not the other way round.
class EventListener : public core::Ref {
  public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard };

    Type getType() const { return type_; }
    bool isTouchListener() const { return type_ != Type::Keyboard; }

    bool isRegistered() const { return registered_; }
    // Non-zero for listeners added with a fixed priority, 0 for scene-graph ones.
    int getFixedPriority() const { return fixedPriority_; }
    // The node a scene-graph listener belongs to; null for fixed ones and unregistered ones.
    scene::Node* getSceneGraphNode() const { return node_; }
    // A scene-graph listener is paused while its node is off stage or paused.
    bool isPaused() const { return paused_; }

  protected:
    explicit EventListener(Type type) : type_(type) {}

  private:
    friend class EventDispatcher;

    Type type_;
    bool registered_ = false;
    bool paused_ = false;
    int fixedPriority_ = 0;
    scene::Node* node_ = nullptr;
    // The node kept alive while a callback runs: node_ for scene-graph listeners, the owner
    // named at registration for fixed ones.
    scene::Node* owner_ = nullptr;
    // Grows with every registration, so that a listener removed and re-added while a dispatch
    // runs is treated as new by that dispatch.
    std::uint64_t registration_ = 0;
};

}  // namespace engine::input
