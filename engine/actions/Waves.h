// A sideways wave through a node's picture: each row of corners swings left and right, rows
// at different heights out of step.
#pragma once

#include "engine/actions/GridAction.h"

namespace engine::actions {

class Waves : public GridAction {
  public:
    static Waves* create(float duration, int cols, int rows, int waves, float amplitude);
    Waves* clone() const override;

  protected:
    core::Vec2 displace(const core::Vec2& at, double t) const override;

  private:
    Waves(float duration, int cols, int rows, int waves, float amplitude)
        : GridAction(duration, cols, rows, waves, amplitude) {}
};

}  // namespace engine::actions
