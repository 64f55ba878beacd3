// An action that does its work at once: on its first step when run alone, or when a sequence
// or repeat reaches it. It fires once per start, however often it is updated.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine::actions {

class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(scene::Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    void update(double t) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

  protected:
    ActionInstant() : FiniteTimeAction(0.0) {}
    // The work itself, on target_.
    virtual void execute() = 0;

  private:
    bool fired_ = false;
    bool done_ = false;
};

}  // namespace engine::actions
