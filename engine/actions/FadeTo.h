// Fades a node's own opacity to a value over a duration. A fade of length 0 is the game's
// instant show or hide. Visibility is not touched, so a faded-out node stays tappable.
#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace engine::actions {

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, std::uint8_t opacity);

    void startWithTarget(scene::Node* target) override;
    void update(double t) override;
    FadeTo* clone() const override;

  protected:
    FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), end_(opacity) {}

    std::uint8_t start_ = 255;
    std::uint8_t end_;
};

}  // namespace engine::actions
