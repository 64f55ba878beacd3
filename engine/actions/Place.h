// Puts a node at a position at once: the "jump back" at the end of a chain.
#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/core/Geometry.h"

namespace engine::actions {

class Place : public ActionInstant {
  public:
    static Place* create(const core::Vec2& position);

    Place* clone() const override;

  protected:
    void execute() override;

  private:
    explicit Place(const core::Vec2& position) : position_(position) {}

    core::Vec2 position_;
};

}  // namespace engine::actions
