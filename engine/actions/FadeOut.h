// Fades a node to opacity 0 over a duration; its reverse is a fade-in of the same length.
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine::actions {

class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;

  private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace engine::actions
