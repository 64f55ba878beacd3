// Relative skew built on the absolute one.
#include "engine/actions/SkewBy.h"

namespace engine::actions {

// Turns the deltas into an absolute end skew at the start of a run, then relies on the inherited
// update.
SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
    return core::autoreleasedOrNull(new SkewBy(duration, deltaX, deltaY), true);
}

void SkewBy::startWithTarget(scene::Node* target) {
    SkewTo::startWithTarget(target);
    // Needs the start skew that the base call has just read.
    endX_ = startX_ + dx_;
    endY_ = startY_ + dy_;
}

SkewBy* SkewBy::clone() const {
    return create(getDuration(), dx_, dy_);
}

SkewBy* SkewBy::reverse() const {
    return create(getDuration(), -dx_, -dy_);
}

}  // namespace engine::actions
