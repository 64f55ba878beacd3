// Tints a node's own colour to (r, g, b) over a duration.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Color.h"

namespace engine::actions {

class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);

    void startWithTarget(scene::Node* target) override;
    void update(double t) override;
    TintTo* clone() const override;

  protected:
    TintTo(float duration, core::Color3B color) : ActionInterval(duration), end_(color) {}

    core::Color3B start_;
    core::Color3B end_;
};

}  // namespace engine::actions
