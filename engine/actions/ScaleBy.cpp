// Relative scale built on the absolute one.
#include "engine/actions/ScaleBy.h"

namespace engine::actions {

// Works out the end scale from the node's scale at the start and leaves the interpolation to the
// inherited update.
ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float fx, float fy) {
    return core::autoreleasedOrNull(new ScaleBy(duration, fx, fy), true);
}

void ScaleBy::startWithTarget(scene::Node* target) {
    ScaleTo::startWithTarget(target);
    // Must follow the base call, which reads the start scale. A start of 2 with factor 1.5 ends at
    // 3.
    endX_ = startX_ * fx_;
    endY_ = startY_ * fy_;
}

ScaleBy* ScaleBy::clone() const {
    return create(getDuration(), fx_, fy_);
}

ScaleBy* ScaleBy::reverse() const {
    if (fx_ == 0.f || fy_ == 0.f) return nullptr;
    return create(getDuration(), 1.f / fx_, 1.f / fy_);
}

}  // namespace engine::actions
