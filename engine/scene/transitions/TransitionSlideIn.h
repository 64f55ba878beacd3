// The new page slides in from one edge of the window and pushes the old page out across the
// opposite edge, both at the same steady speed.
#pragma once

#include "engine/scene/transitions/TransitionScene.h"

namespace engine::scene::transitions {

class TransitionSlideIn : public TransitionScene {
  public:
    // The edge the new page comes in from.
    enum class Edge { Left, Right, Bottom, Top };

    static TransitionSlideIn* create(float duration, Scene* inScene, Edge from);

  protected:
    void animate(float progress) override;

  private:
    TransitionSlideIn() = default;

    core::Vec2 offset_;  // where the new page starts, relative to its resting place
};

}  // namespace engine::scene::transitions
