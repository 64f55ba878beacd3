// The old page spins and shrinks away to nothing in the window's centre; then the new page
// spins and grows in from there.
#pragma once

#include "engine/scene/transitions/TransitionScene.h"

namespace engine::scene::transitions {

class TransitionSpinZoom : public TransitionScene {
  public:
    static constexpr float kTurns = 2.f;  // per half

    static TransitionSpinZoom* create(float duration, Scene* inScene);

    // A scene turned by `degrees` counter-clockwise and scaled by `scale` about the centre.
    static core::Mat4 spin(float degrees, float scale);

  protected:
    void animate(float progress) override;

  private:
    TransitionSpinZoom() { showOneSceneAtATime(); }
};

}  // namespace engine::scene::transitions
