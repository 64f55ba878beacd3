// A finger's positions and times over the life of one touch.
#include "engine/input/Touch.h"

namespace engine::input {

Touch::Touch(int id, core::Vec2 location, double time)
    : id_(id),
      location_(location),
      previous_(location),
      start_(location),
      time_(time),
      startTime_(time) {}

Touch* Touch::create(int id, core::Vec2 location, double time) {
    return core::autoreleasedOrNull(new Touch(id, location, time), true);
}

void Touch::moveTo(core::Vec2 location, double time) {
    previous_ = location_;
    location_ = location;
    time_ = time;
}

}  // namespace engine::input
