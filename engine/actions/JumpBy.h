// Moves a node by an offset while it hops: `jumps` arcs of `height` above the straight path.
#pragma once

#include "engine/actions/MoveBy.h"

namespace engine::actions {

class JumpBy : public MoveBy {
  public:
    static JumpBy* create(float duration, const core::Vec2& delta, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;

  protected:
    JumpBy(float duration, const core::Vec2& delta, float height, int jumps)
        : MoveBy(duration, delta), height_(height), jumps_(jumps > 0 ? jumps : 0) {}
    core::Vec2 offsetAt(double t) const override;

    float height_;
    int jumps_;
};

}  // namespace engine::actions
