// Fades a node to full opacity (255) over a duration; its reverse is a fade-out of the same length.
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine::actions {

class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;

  private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

}  // namespace engine::actions
