// Absolute jump built on the relative one.
#include "engine/actions/JumpTo.h"

#include "engine/scene/Node.h"

namespace engine::actions {

// Reaches a fixed position by turning it into an offset at the start, which JumpBy then travels.
JumpTo* JumpTo::create(float duration, const core::Vec2& position, float height, int jumps) {
    return core::autoreleasedOrNull(new JumpTo(duration, position, height, jumps), true);
}

void JumpTo::startWithTarget(scene::Node* target) {
    // Measured on each start, so starting again at the end position hops in place.
    delta_ = end_ - target->getPosition();
    JumpBy::startWithTarget(target);
}

JumpTo* JumpTo::clone() const {
    return create(getDuration(), end_, height_, jumps_);
}

}  // namespace engine::actions
