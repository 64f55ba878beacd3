// Moves a node by an offset over a duration. Relative moves add up: when something else moves
// the node at the same time (another relative move, a drag), this one carries on from there,
// so two bobbing motions on one node combine instead of fighting.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Geometry.h"

namespace engine::actions {

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const core::Vec2& delta);

    void startWithTarget(scene::Node* target) override;
    void update(double t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

  protected:
    MoveBy(float duration, const core::Vec2& delta) : ActionInterval(duration), delta_(delta) {}
    // An extra offset on top of the straight line at progress t; jumps add their arcs here.
    virtual core::Vec2 offsetAt(double) const { return {}; }

    core::Vec2 delta_;

  private:
    core::Vec2 start_;
    core::Vec2 previous_;
};

}  // namespace engine::actions
