// Colour interpolation per channel, rounded to whole steps.
#include "engine/actions/TintTo.h"

#include "engine/actions/Progress.h"
#include "engine/scene/Node.h"

namespace engine::actions {

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return core::autoreleasedOrNull(new TintTo(duration, {r, g, b}), true);
}

void TintTo::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start, not in create(), so the tint begins from the colour the node has by then;
    // update() needs it set first.
    start_ = target->getColor();
}

void TintTo::update(double t) {
    // Computed from the two fixed ends and t, not from the node's current colour, so rounding
    // errors don't build up.
    target_->setColor({lerpChannel(start_.r, end_.r, t), lerpChannel(start_.g, end_.g, t),
                       lerpChannel(start_.b, end_.b, t)});
}

TintTo* TintTo::clone() const {
    // start_ is not carried over; the copy reads its own in startWithTarget().
    return create(getDuration(), end_.r, end_.g, end_.b);
}

}  // namespace engine::actions
