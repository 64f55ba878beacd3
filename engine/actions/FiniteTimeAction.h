// An action with a known length: the timed (interval) actions and the instant ones. Sequences,
// spawns, repeats and easings drive their parts through update() with a progress value.
#pragma once

#include "engine/actions/Action.h"

namespace engine::actions {

class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return static_cast<float>(duration_); }
    double getDurationSeconds() const { return duration_; }

    // Puts the target in the state for progress t: 0 is the start, 1 the end. Callers start
    // the action first. Easings may pass values a little outside 0..1.
    virtual void update(double t) = 0;

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

  protected:
    explicit FiniteTimeAction(double duration) : duration_(duration > 0.0 ? duration : 0.0) {}

    double duration_;
};

}  // namespace engine::actions
