// Ripple3D: a fading sine ring pushed out along each corner's direction from the centre.
#include "engine/actions/Ripple3D.h"

#include <cmath>

namespace engine::actions {

// Moves each grid corner along the line from the centre by a wave whose strength falls off with
// distance, leaving the original corner as the base each time.
Ripple3D* Ripple3D::create(float duration, int cols, int rows, const core::Vec2& centre,
                           float radius, int waves, float amplitude) {
    return core::autoreleasedOrNull(
        new Ripple3D(duration, cols, rows, centre, radius, waves, amplitude), true);
}

Ripple3D* Ripple3D::clone() const {
    return create(getDuration(), cols_, rows_, centre_, radius_, waves_, amplitude_);
}

core::Vec2 Ripple3D::displace(const core::Vec2& at, double t) const {
    const double dx = at.x - centre_.x, dy = at.y - centre_.y;
    const double dist = std::hypot(dx, dy);
    // The centre has no direction to be pushed in, and returning here also avoids a division by
    // zero below.
    if (dist >= radius_ || dist <= 0.0) return at;
    // Halfway to the rim a quarter of the wave is left: 0.5 * 0.5 = 0.25.
    const double fade = (1.0 - dist / radius_) * (1.0 - dist / radius_);
    const double lift = swing(t, dist * 0.1) * fade;
    return {static_cast<float>(at.x + dx / dist * lift),
            static_cast<float>(at.y + dy / dist * lift)};
}

}  // namespace engine::actions
