// The picture the window shows, kept in an offscreen framebuffer of the window's picture size
// from frame to frame: the window's own back buffer holds nothing we can count on after a swap,
// so a frame draws only what changed into this one and then copies it whole to the window.
// It has the depth-stencil buffer the window's clipping nodes mark. Its pixels are gone after a
// lost context (isLost() says so until the next full frame is drawn). Main thread only.
#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/Device.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Texture2D.h"

namespace engine::render {

class WindowFrame final : public GpuResource {
  public:
    // Null when the framebuffer cannot be made (the renderer then draws into the window
    // itself, whole every frame).
    static std::unique_ptr<WindowFrame> create(int width, int height);
    ~WindowFrame() override;

    int getWidth() const { return texture_->getPixelsWide(); }
    int getHeight() const { return texture_->getPixelsHigh(); }
    Texture2D* getTexture() const { return texture_.get(); }
    GpuId framebufferId() const { return ids_.framebuffer; }
    bool isLost() const { return lost_; }
    void markDrawn() { lost_ = false; }

    void forgetGpuObjects() override;
    void recreateGpuObjects() override;
    int rebuildPhase() const override { return 1; }

  private:
    WindowFrame() = default;

    core::RefPtr<Texture2D> texture_;
    FramebufferIds ids_;
    bool lost_ = true;
};

}  // namespace engine::render
