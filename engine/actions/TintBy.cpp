// Relative tint: the end colour is fixed when the tint starts.
#include "engine/actions/TintBy.h"

#include "engine/actions/Progress.h"

namespace engine::actions {

// Computes the end colour from the node's colour when a run starts, and leaves the rest of the
// tint to its base class.
TintBy* TintBy::create(float duration, std::int16_t dr, std::int16_t dg, std::int16_t db) {
    return core::autoreleasedOrNull(new TintBy(duration, dr, dg, db), true);
}

void TintBy::startWithTarget(scene::Node* target) {
    TintTo::startWithTarget(target);
    // At progress 1.0 lerpChannel only clamps the sum: 250 + 20 gives 255, and 10 - 30 gives 0.
    end_ = {lerpChannel(start_.r, start_.r + dr_, 1.0), lerpChannel(start_.g, start_.g + dg_, 1.0),
            lerpChannel(start_.b, start_.b + db_, 1.0)};
}

TintBy* TintBy::clone() const {
    return create(getDuration(), dr_, dg_, db_);
}

TintBy* TintBy::reverse() const {
    return create(getDuration(), static_cast<std::int16_t>(-dr_), static_cast<std::int16_t>(-dg_),
                  static_cast<std::int16_t>(-db_));
}

}  // namespace engine::actions
