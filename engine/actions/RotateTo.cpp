// The absolute turn and its one-time half-turn correction.
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/actions/Progress.h"
#include "engine/scene/Node.h"

namespace engine::actions {

// Fixes both ends of the turn when the run starts; update then only interpolates between them.
RotateTo* RotateTo::create(float duration, float angle) {
    return core::autoreleasedOrNull(new RotateTo(duration, angle), true);
}

void RotateTo::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.f);
    // From 350 to 10 the difference is -340, corrected to 20, so the turn ends at 370 and runs the
    // short way.
    float diff = angle_ - start_;
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
    end_ = start_ + diff;
}

void RotateTo::update(double t) {
    target_->setRotation(lerp(start_, end_, t));
}

RotateTo* RotateTo::clone() const {
    return create(getDuration(), angle_);
}

}  // namespace engine::actions
