// Relative turn, never normalised.
#include "engine/actions/RotateBy.h"

#include "engine/actions/Progress.h"
#include "engine/scene/Node.h"

namespace engine::actions {

// Interpolates from start_ by delta_, remembering in previous_ the rotation it last wrote. Both
// are read from the node at the start of a run.
RotateBy* RotateBy::create(float duration, float delta) {
    return core::autoreleasedOrNull(new RotateBy(duration, delta), true);
}

void RotateBy::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getRotation();
}

void RotateBy::update(double t) {
    // If previous_ is 30 and the node now reads 40, something else turned it by 10, so the whole
    // turn shifts by 10.
    start_ += target_->getRotation() - previous_;
    float r = lerp(start_, start_ + delta_, t);
    target_->setRotation(r);
    previous_ = r;
}

RotateBy* RotateBy::clone() const {
    return create(getDuration(), delta_);
}

RotateBy* RotateBy::reverse() const {
    return create(getDuration(), -delta_);
}

}  // namespace engine::actions
