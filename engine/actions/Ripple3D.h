// Rings running out from a centre: each corner within the radius is pushed away from the
// centre by a wave that fades towards the rim (the picture lifting towards the viewer, drawn
// flat).
#pragma once

#include "engine/actions/GridAction.h"

namespace engine::actions {

class Ripple3D : public GridAction {
  public:
    // `centre` and `radius` in the node's points.
    static Ripple3D* create(float duration, int cols, int rows, const core::Vec2& centre,
                            float radius, int waves, float amplitude);
    Ripple3D* clone() const override;

  protected:
    core::Vec2 displace(const core::Vec2& at, double t) const override;

  private:
    Ripple3D(float duration, int cols, int rows, const core::Vec2& centre, float radius, int waves,
             float amplitude)
        : GridAction(duration, cols, rows, waves, amplitude), centre_(centre), radius_(radius) {}

    core::Vec2 centre_;
    float radius_;
};

}  // namespace engine::actions
