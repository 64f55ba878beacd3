// WindowFrame: the kept picture's texture and framebuffer.
#include "engine/render/WindowFrame.h"

namespace engine::render {

std::unique_ptr<WindowFrame> WindowFrame::create(int width, int height) {
    if (width <= 0 || height <= 0 || !Device::current()) return nullptr;
    std::unique_ptr<WindowFrame> frame(new WindowFrame());
    frame->texture_ = Texture2D::createEmpty(width, height);
    if (!frame->texture_) return nullptr;
    frame->recreateGpuObjects();
    if (!frame->ids_.framebuffer) return nullptr;
    return frame;
}

WindowFrame::~WindowFrame() {
    if (ids_.framebuffer && Device::current()) Device::current()->deleteFramebuffer(ids_);
}

void WindowFrame::forgetGpuObjects() {
    ids_ = {};
    lost_ = true;
}

void WindowFrame::recreateGpuObjects() {
    Device* device = Device::current();
    if (!device) return;
    // The window's clips need the stencil even while a test stands in for a device without
    // one (the window's own framebuffer always has it).
    // Shown texel for texel.
    device->setNearestFiltering(texture_->gpuId());
    ids_ = device->createFramebuffer(texture_->gpuId(), getWidth(), getHeight(), true);
    lost_ = true;
}

}  // namespace engine::render
