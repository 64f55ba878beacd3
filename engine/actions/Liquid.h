// A wobble like a picture seen through water: each corner swings sideways by its column and
// up and down by its row.
#pragma once

#include "engine/actions/GridAction.h"

namespace engine::actions {

class Liquid : public GridAction {
  public:
    static Liquid* create(float duration, int cols, int rows, int waves, float amplitude);
    Liquid* clone() const override;

  protected:
    core::Vec2 displace(const core::Vec2& at, double t) const override;

  private:
    Liquid(float duration, int cols, int rows, int waves, float amplitude)
        : GridAction(duration, cols, rows, waves, amplitude) {}
};

}  // namespace engine::actions
