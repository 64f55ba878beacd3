// Absolute move: from wherever the node is when the move starts.
#include "engine/actions/MoveTo.h"

#include "engine/actions/Progress.h"
#include "engine/scene/Node.h"

namespace engine::actions {

MoveTo* MoveTo::create(float duration, const core::Vec2& position) {
    return core::autoreleasedOrNull(new MoveTo(duration, position), true);
}

void MoveTo::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(double t) {
    target_->setPosition(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t));
}

MoveTo* MoveTo::clone() const {
    return create(getDuration(), end_);
}

}  // namespace engine::actions
