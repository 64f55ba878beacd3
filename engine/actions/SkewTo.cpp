// Absolute skew on both axes.
#include "engine/actions/SkewTo.h"

#include "engine/actions/Progress.h"
#include "engine/scene/Node.h"

namespace engine::actions {

// Reads the node's skew when a run starts and interpolates each axis from there to the fixed end.
SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    return core::autoreleasedOrNull(new SkewTo(duration, skewX, skewY), true);
}

void SkewTo::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getSkewX();
    startY_ = target->getSkewY();
}

void SkewTo::update(double t) {
    target_->setSkewX(lerp(startX_, endX_, t));
    target_->setSkewY(lerp(startY_, endY_, t));
}

// Passes on the end skew alone; the copy reads its own start from its node.
SkewTo* SkewTo::clone() const {
    return create(getDuration(), endX_, endY_);
}

}  // namespace engine::actions
