// An eased action: wraps a timed action (a move, a turn, a whole repeat...) and bends its
// progress with a curve. It lasts as long as the action it wraps.
//     ActionEase::create(RotateTo::create(1.f, 15.f), EaseCurve::inOut(2.f))
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/EaseCurve.h"

namespace engine::actions {

class ActionEase : public ActionInterval {
  public:
    static ActionEase* create(ActionInterval* action, EaseCurve curve);

    void startWithTarget(scene::Node* target) override;
    void update(double t) override;
    void stop() override;
    ActionEase* clone() const override;
    // The wrapped action reversed, eased with the opposite curve; null without a reverse.
    ActionEase* reverse() const override;

    ActionInterval* getInnerAction() const { return inner_; }
    const EaseCurve& getCurve() const { return curve_; }

  private:
    ActionEase(ActionInterval* action, EaseCurve curve)
        : ActionInterval(action->getDurationSeconds()), inner_(action), curve_(curve) {}

    core::RefPtr<ActionInterval> inner_;
    EaseCurve curve_;
};

}  // namespace engine::actions
