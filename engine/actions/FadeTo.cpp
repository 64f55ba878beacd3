// Opacity interpolation, rounded to whole steps.
#include "engine/actions/FadeTo.h"

#include "engine/actions/Progress.h"
#include "engine/scene/Node.h"

namespace engine::actions {

// Fades from the opacity read at the start to a fixed end value. A clone takes over the end but
// not the start, so it begins from whatever opacity its own target has.
FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return core::autoreleasedOrNull(new FadeTo(duration, opacity), true);
}

void FadeTo::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(double t) {
    target_->setOpacity(lerpChannel(start_, end_, t));
}

FadeTo* FadeTo::clone() const {
    return create(getDuration(), end_);
}

}  // namespace engine::actions
