// The snow preset: soft white flakes born along a line 10 points above the middle of the
// window's top edge, as wide as the window, drifting down and fading out. The theme scene
// then tunes its numbers and gives it a flake picture.
#pragma once

#include "engine/particles/ParticleSystem.h"

namespace engine::particles {

class ParticleSnow : public ParticleSystem {
  public:
    // Sized and placed for the director's window at the time of the call.
    static ParticleSnow* create();

  protected:
    ParticleSnow() = default;
    bool initSnow();
};

}  // namespace engine::particles
