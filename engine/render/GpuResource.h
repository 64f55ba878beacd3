// Base of everything that owns GPU objects (textures, programs, render targets). Each one
// registers with the GpuResourceRegistry for its whole life, so that after Android drops the
// GL context the game can rebuild every object from what it kept on the CPU side.
#pragma once

namespace engine::render {

class GpuResource {
  public:
    GpuResource(const GpuResource&) = delete;
    GpuResource& operator=(const GpuResource&) = delete;

    // The context is gone: forget the GPU ids without deleting them.
    virtual void forgetGpuObjects() = 0;
    // A new context is current: create the GPU objects again.
    virtual void recreateGpuObjects() = 0;
    // Lower phases are rebuilt first: framebuffers (1) after the textures they draw into (0).
    virtual int rebuildPhase() const { return 0; }

  protected:
    GpuResource();
    virtual ~GpuResource();
};

}  // namespace engine::render
