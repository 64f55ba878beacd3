// The old page fades into a flat colour, then the new page fades out of it (the splash passes
// through white into the main page).
#pragma once

#include "engine/core/Color.h"
#include "engine/scene/transitions/TransitionScene.h"

namespace engine::scene {
class LayerColor;
}

namespace engine::scene::transitions {

class TransitionFade : public TransitionScene {
  public:
    static TransitionFade* create(float duration, Scene* inScene,
                                  const core::Color3B& color = core::Color3B::black());

  protected:
    void animate(float progress) override;

  private:
    TransitionFade() { showOneSceneAtATime(); }
    bool initWithColor(float duration, Scene* inScene, const core::Color3B& color);

    // A child, so drawn over whichever page shows; its opacity is how much of the colour shows.
    LayerColor* cover_ = nullptr;
};

}  // namespace engine::scene::transitions
