// RenderTarget: the texture and framebuffer pair, built through the device.
#include "engine/render/RenderTarget.h"

namespace engine::render {

// Pairs a texture with the framebuffer that draws into it. init() builds the framebuffer through
// recreateGpuObjects(), the path also used after a lost context, and succeeds only if an id comes
// back.
RenderTarget* RenderTarget::create(int width, int height, bool depthStencil) {
    auto* target = new RenderTarget();
    return core::autoreleasedOrNull(target, target->init(width, height, depthStencil));
}

RenderTarget::~RenderTarget() {
    if (ids_.framebuffer && Device::current()) Device::current()->deleteFramebuffer(ids_);
}

bool RenderTarget::init(int width, int height, bool depthStencil) {
    texture_ = Texture2D::createEmpty(width, height);
    if (!texture_) return false;
    wantsDepthStencil_ = depthStencil;
    recreateGpuObjects();
    return ids_.framebuffer != 0;
}

void RenderTarget::recreateGpuObjects() {
    Device* device = Device::current();
    if (!device) return;
    // wantsDepthStencil_ keeps the request, not the outcome, so a new context is asked afresh.
    bool stencil = wantsDepthStencil_ && device->caps().stencilSupported;
    ids_ = device->createFramebuffer(texture_->gpuId(), getWidth(), getHeight(), stencil);
}

}  // namespace engine::render
