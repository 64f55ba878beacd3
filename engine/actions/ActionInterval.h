// An action that runs over a duration. The frame it starts counts as time 0 (that frame's dt
// is not spent), so a 1 s action shows its start on its first frame and its end 60 frames of
// 1/60 s later. A zero-length one reaches its end on its first step.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine::actions {

class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(scene::Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    double getElapsed() const { return elapsed_; }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

  protected:
    using FiniteTimeAction::FiniteTimeAction;

  private:
    double elapsed_ = 0.0;
    bool firstStep_ = true;
    bool done_ = false;
};

}  // namespace engine::actions
