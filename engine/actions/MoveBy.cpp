// Relative move that absorbs outside changes of the position while it runs.
#include "engine/actions/MoveBy.h"

#include "engine/actions/Progress.h"
#include "engine/scene/Node.h"

namespace engine::actions {

MoveBy* MoveBy::create(float duration, const core::Vec2& delta) {
    return core::autoreleasedOrNull(new MoveBy(duration, delta), true);
}

void MoveBy::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(double t) {
    // Alone on the node the difference is exactly zero, so the path stays exact.
    start_ += target_->getPosition() - previous_;
    core::Vec2 end = start_ + delta_;
    core::Vec2 p = core::Vec2(lerp(start_.x, end.x, t), lerp(start_.y, end.y, t)) + offsetAt(t);
    target_->setPosition(p);
    previous_ = p;
}

MoveBy* MoveBy::clone() const {
    return create(getDuration(), delta_);
}

MoveBy* MoveBy::reverse() const {
    return create(getDuration(), -delta_);
}

}  // namespace engine::actions
