// Moves a node to a position in its parent's space over a duration, ending exactly there.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Geometry.h"

namespace engine::actions {

class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, const core::Vec2& position);

    void startWithTarget(scene::Node* target) override;
    void update(double t) override;
    MoveTo* clone() const override;

  private:
    MoveTo(float duration, const core::Vec2& position) : ActionInterval(duration), end_(position) {}

    core::Vec2 start_;
    core::Vec2 end_;
};

}  // namespace engine::actions
