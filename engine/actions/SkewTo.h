// Skews a node to (x, y) degrees over a duration.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine::actions {

class SkewTo : public ActionInterval {
  public:
    static SkewTo* create(float duration, float skewX, float skewY);

    void startWithTarget(scene::Node* target) override;
    void update(double t) override;
    SkewTo* clone() const override;

  protected:
    SkewTo(float duration, float x, float y) : ActionInterval(duration), endX_(x), endY_(y) {}

    float startX_ = 0.f, startY_ = 0.f;
    float endX_, endY_;
};

}  // namespace engine::actions
