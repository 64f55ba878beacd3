// Parabolic hops: each jump rises to its height halfway and lands on the path.
#include "engine/actions/JumpBy.h"

#include <cmath>

namespace engine::actions {

JumpBy* JumpBy::create(float duration, const core::Vec2& delta, float height, int jumps) {
    return core::autoreleasedOrNull(new JumpBy(duration, delta, height, jumps), true);
}

core::Vec2 JumpBy::offsetAt(double t) const {
    if (jumps_ == 0 || t >= 1.0) return {};
    double phase = t * jumps_;
    double f = phase - std::floor(phase);
    return {0.f, static_cast<float>(height_ * 4.0 * f * (1.0 - f))};
}

JumpBy* JumpBy::clone() const {
    return create(getDuration(), delta_, height_, jumps_);
}

JumpBy* JumpBy::reverse() const {
    return create(getDuration(), -delta_, height_, jumps_);
}

}  // namespace engine::actions
