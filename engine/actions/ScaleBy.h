// Multiplies a node's scale by (fx, fy) over a duration, measured from its scale at the start.
#pragma once

#include "engine/actions/ScaleTo.h"

namespace engine::actions {

class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float fx, float fy);

    void startWithTarget(scene::Node* target) override;
    ScaleBy* clone() const override;
    // Divides by the factors; a factor of 0 cannot be undone, so that scale has no reverse.
    ScaleBy* reverse() const override;

  private:
    ScaleBy(float duration, float fx, float fy) : ScaleTo(duration, fx, fy), fx_(fx), fy_(fy) {}

    float fx_, fy_;
};

}  // namespace engine::actions
