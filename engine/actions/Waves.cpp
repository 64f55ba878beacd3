// Waves: x swings with a sine of the time and the corner's height.
#include "engine/actions/Waves.h"

namespace engine::actions {

Waves* Waves::create(float duration, int cols, int rows, int waves, float amplitude) {
    return core::autoreleasedOrNull(new Waves(duration, cols, rows, waves, amplitude), true);
}

Waves* Waves::clone() const {
    return create(getDuration(), cols_, rows_, waves_, amplitude_);
}

core::Vec2 Waves::displace(const core::Vec2& at, double t) const {
    return {static_cast<float>(at.x + swing(t, at.y * 0.01)), at.y};
}

}  // namespace engine::actions
