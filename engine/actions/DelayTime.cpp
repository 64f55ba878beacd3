// The wait, which is its own reverse.
#include "engine/actions/DelayTime.h"

namespace engine::actions {

DelayTime* DelayTime::create(float duration) {
    return core::autoreleasedOrNull(new DelayTime(duration), true);
}

DelayTime* DelayTime::clone() const {
    return create(getDuration());
}

DelayTime* DelayTime::reverse() const {
    return clone();
}

}  // namespace engine::actions
