// Hops a node to a position: a jump whose offset is measured when it starts.
#pragma once

#include "engine/actions/JumpBy.h"

namespace engine::actions {

class JumpTo : public JumpBy {
  public:
    static JumpTo* create(float duration, const core::Vec2& position, float height, int jumps);

    void startWithTarget(scene::Node* target) override;
    JumpTo* clone() const override;
    // A jump to a fixed place has no opposite.
    JumpTo* reverse() const override { return nullptr; }

  private:
    JumpTo(float duration, const core::Vec2& position, float height, int jumps)
        : JumpBy(duration, {}, height, jumps), end_(position) {}

    core::Vec2 end_;
};

}  // namespace engine::actions
