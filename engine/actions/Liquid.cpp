// Liquid: both coordinates swing with a sine of the time and their own value.
#include "engine/actions/Liquid.h"

namespace engine::actions {

Liquid* Liquid::create(float duration, int cols, int rows, int waves, float amplitude) {
    return core::autoreleasedOrNull(new Liquid(duration, cols, rows, waves, amplitude), true);
}

Liquid* Liquid::clone() const {
    return create(getDuration(), cols_, rows_, waves_, amplitude_);
}

core::Vec2 Liquid::displace(const core::Vec2& at, double t) const {
    return {static_cast<float>(at.x + swing(t, at.x * 0.01)),
            static_cast<float>(at.y + swing(t, at.y * 0.01))};
}

}  // namespace engine::actions
