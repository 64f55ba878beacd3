// Adds (dx, dy) degrees to a node's skew over a duration.
#pragma once

#include "engine/actions/SkewTo.h"

namespace engine::actions {

class SkewBy : public SkewTo {
  public:
    static SkewBy* create(float duration, float deltaX, float deltaY);

    void startWithTarget(scene::Node* target) override;
    SkewBy* clone() const override;
    SkewBy* reverse() const override;

  private:
    SkewBy(float duration, float dx, float dy) : SkewTo(duration, dx, dy), dx_(dx), dy_(dy) {}

    float dx_, dy_;
};

}  // namespace engine::actions
