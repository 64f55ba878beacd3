// An offscreen framebuffer with a texture as its colour buffer and, when asked and supported,
// a packed depth-stencil buffer. The renderer binds it between a render texture's begin and
// end; its contents do not survive a lost context.
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Device.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Texture2D.h"

namespace engine::render {

class RenderTarget : public core::Ref, public GpuResource {
  public:
    // Null when there is no device or the framebuffer cannot be completed. A depth-stencil
    // request on a device without stencil support gives a target without one.
    static RenderTarget* create(int width, int height, bool depthStencil);
    ~RenderTarget() override;

    Texture2D* getTexture() const { return texture_.get(); }
    int getWidth() const { return texture_->getPixelsWide(); }
    int getHeight() const { return texture_->getPixelsHigh(); }
    bool hasStencil() const { return ids_.depthStencil != 0; }
    GpuId framebufferId() const { return ids_.framebuffer; }

    void forgetGpuObjects() override { ids_ = {}; }
    void recreateGpuObjects() override;
    int rebuildPhase() const override { return 1; }

  private:
    RenderTarget() = default;
    bool init(int width, int height, bool depthStencil);

    core::RefPtr<Texture2D> texture_;
    bool wantsDepthStencil_ = false;
    FramebufferIds ids_;
};

}  // namespace engine::render
