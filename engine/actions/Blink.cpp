// Visibility from the half-slice the time falls in.
#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/actions/Progress.h"
#include "engine/scene/Node.h"

namespace engine::actions {

Blink* Blink::create(float duration, int blinks) {
    return core::autoreleasedOrNull(new Blink(duration, blinks), true);
}

void Blink::update(double t) {
    if (blinks_ == 0) {
        target_->setVisible(false);
        return;
    }
    if (t >= 1.0) {
        target_->setVisible(true);
        return;
    }
    // Count half-slices in seconds, so that a frame landing on a switch time switches.
    double half = getDurationSeconds() / (2.0 * blinks_);
    auto halves =
        static_cast<long long>(std::floor((t * getDurationSeconds() + kTimeSlack) / half));
    target_->setVisible(halves % 2 == 1);
}

Blink* Blink::clone() const {
    return create(getDuration(), blinks_);
}

Blink* Blink::reverse() const {
    return clone();
}

}  // namespace engine::actions
