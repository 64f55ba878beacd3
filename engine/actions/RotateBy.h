// Turns a node by an angle (degrees, clockwise) over a duration. Like relative moves, it
// carries on from outside changes of the rotation made while it runs.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine::actions {

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float delta);

    void startWithTarget(scene::Node* target) override;
    void update(double t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

  private:
    RotateBy(float duration, float delta) : ActionInterval(duration), delta_(delta) {}

    float delta_;
    float start_ = 0.f;
    float previous_ = 0.f;
};

}  // namespace engine::actions
