// Runs an action `times` times in a row; its length is `times` × the action's. Every pass
// starts the action afresh (so instant actions inside fire on every pass, and absolute ones
// read the node again). Pass boundaries are counted in exact seconds from the start, so ten
// thousand passes end on the frame they should; a frame long enough to cover several passes
// plays each of them through.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine::actions {

class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(scene::Node* target) override;
    void update(double t) override;
    void stop() override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

    unsigned getTimes() const { return times_; }
    FiniteTimeAction* getInnerAction() const { return inner_; }

  private:
    Repeat(FiniteTimeAction* action, unsigned times)
        : ActionInterval(action->getDurationSeconds() * times), inner_(action), times_(times) {}

    core::RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned pass_ = 0;
    bool innerRunning_ = false;
};

}  // namespace engine::actions
