// A layer filled with one colour: backdrops, dimmers, and the colour a fade passes through.
// Its alpha is the layer's opacity; it draws with the premultiplied rules, batching with
// other solid-colour nodes through the renderer's white texture.
#pragma once

#include "engine/core/Color.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Layer.h"

namespace engine::scene {

class LayerColor : public Layer {
  public:
    // Window-sized unless a size is given.
    static LayerColor* create(const core::Color4B& color);
    static LayerColor* create(const core::Color4B& color, float width, float height);

    void setBlendFunc(render::BlendFunc blend);
    render::BlendFunc getBlendFunc() const { return blend_; }

    void draw(render::Renderer& renderer, const core::Mat4& transform,
              std::uint32_t flags) override;

  protected:
    LayerColor() = default;
    bool initWithColor(const core::Color4B& color, float width, float height);

  private:
    render::BlendFunc blend_ = render::BlendFunc::premultiplied();
};

}  // namespace engine::scene
