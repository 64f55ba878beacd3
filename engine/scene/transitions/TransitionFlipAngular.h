// The old page turns away about the window's diagonal, bottom-left to top-right, and the new
// page turns in to finish the half-turn, seen in perspective. Left-over and right-over turn in
// opposite directions.
#pragma once

#include "engine/scene/transitions/TransitionScene.h"

namespace engine::scene::transitions {

class TransitionFlipAngular : public TransitionScene {
  public:
    enum class Orientation { LeftOver, RightOver };

    static TransitionFlipAngular* create(float duration, Scene* inScene, Orientation orientation);

    // The turn about the diagonal through the window's centre, `degrees` from facing the
    // player, with the perspective of an eye in front of the window.
    static core::Mat4 turn(float degrees);

  protected:
    void animate(float progress) override;

  private:
    TransitionFlipAngular() { showOneSceneAtATime(); }

    float sign_ = 1.f;
};

}  // namespace engine::scene::transitions
