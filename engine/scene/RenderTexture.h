// A node-sized offscreen picture. Between begin() and end() everything queued draws into it,
// with a flat projection of its own size: visit a node there with the identity as parent
// (node->visit(renderer, Mat4::identity(), 0)) and it lands at its local transform. Begin/end
// pairs nest, each end going back to the enclosing target. Every operation is a renderer
// command, so the order of draws, clears and saves is the order of the calls; call
// Renderer::render() to carry them out at once ("draw immediately"). As a node it shows its
// picture upright, anchored at its centre.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine::render {
class Renderer;
}

namespace engine::scene {

class RenderTexture : public Node {
  public:
    enum class DepthStencil { None, D24S8 };

    // Integer sizes in points. D24S8 is honoured only where stencils are supported. Null
    // without a renderer.
    static RenderTexture* create(int width, int height, DepthStencil depth = DepthStencil::None);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // A begin, clear and end of its own; outside begin/end.
    void clear(float r, float g, float b, float a);
    // Between begin and end.
    void clearStencil(int value);

    // Renders what is queued, then reads the picture back: top row first, straight alpha.
    render::Image newImage();
    // Queues a save into the writable folder (or to `name` when it is an absolute path); the
    // file holds what the texture shows at that point of the queue. False without a renderer.
    bool saveToFile(const std::string& name,
                    render::Image::Format format = render::Image::Format::Png,
                    bool keepAlpha = true);

    Sprite* getSprite() const { return sprite_.get(); }
    render::Texture2D* getTexture() const { return target_->getTexture(); }
    render::RenderTarget* getRenderTarget() const { return target_.get(); }

    void draw(render::Renderer& renderer, const core::Mat4& transform,
              std::uint32_t flags) override;

  protected:
    RenderTexture() = default;
    bool initWithSize(int width, int height, DepthStencil depth);

  private:
    render::Renderer* renderer() const;

    core::RefPtr<render::RenderTarget> target_;
    core::RefPtr<Sprite> sprite_;
};

}  // namespace engine::scene
