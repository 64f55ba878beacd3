// Touches handed over as they come, without claiming and without swallowing: the listener sees
// every touch that no earlier listener swallowed. The platform reports one touch per event, so
// each call carries the touches of one event.
#pragma once

#include <functional>
#include <vector>

#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"

namespace engine::input {

class EventListenerTouchAllAtOnce : public EventListener {
  public:
    using Handler = std::function<void(const std::vector<Touch*>&)>;

    static EventListenerTouchAllAtOnce* create() {
        return core::autoreleasedOrNull(new EventListenerTouchAllAtOnce(), true);
    }

    Handler onTouchesBegan;
    Handler onTouchesMoved;
    Handler onTouchesEnded;
    Handler onTouchesCancelled;

  private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
};

}  // namespace engine::input
