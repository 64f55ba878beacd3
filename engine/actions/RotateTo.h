// Turns a node to an absolute angle (degrees, clockwise). The start is the node's rotation
// reduced modulo 360 with its sign kept; the target is not reduced; the turn is corrected by
// 360 once when it would exceed half a turn. So from 0, rotate-to 1080 turns +720 and
// rotate-to 270 turns -90; from 45, rotate-to 315 turns -90; from 0, rotate-to 1180 turns +820
// and leaves 820, and every later run from there turns +720.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine::actions {

class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float angle);

    void startWithTarget(scene::Node* target) override;
    void update(double t) override;
    RotateTo* clone() const override;

  private:
    RotateTo(float duration, float angle) : ActionInterval(duration), angle_(angle) {}

    float angle_;
    float start_ = 0.f;
    float end_ = 0.f;
};

}  // namespace engine::actions
