// A timed warp of a node's picture: it gives the node a tile grid of its own size (keeping one
// of the same tiling that is already there, so repeats and chains flow on) and on every step
// moves each tile corner from where it rests, driven by a sine wave that runs `waves` times
// through the warp. The grid stays when the warp ends; RemoveGrid
// takes it away.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Geometry.h"

namespace engine::actions {

class GridAction : public ActionInterval {
  public:
    void startWithTarget(scene::Node* target) override;
    void update(double t) override;
    GridAction* clone() const override = 0;

  protected:
    GridAction(float duration, int cols, int rows, int waves, float amplitude)
        : ActionInterval(duration),
          cols_(cols),
          rows_(rows),
          waves_(waves),
          amplitude_(amplitude) {}
    // Where a corner resting at `at` (node points) stands at progress t.
    virtual core::Vec2 displace(const core::Vec2& at, double t) const = 0;
    // The wave's height at progress t for a corner `offset` out of step.
    double swing(double t, double offset) const;

    int cols_, rows_;
    int waves_;
    float amplitude_;
};

}  // namespace engine::actions
