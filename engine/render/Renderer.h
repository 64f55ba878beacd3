// The draw queue that nodes fill during a visit. The director opens and closes a frame
// around the scene's visit; render() executes everything queued so far, at any moment.
#pragma once

namespace engine::render {

class Renderer {
  public:
    virtual ~Renderer() = default;

    // Binds the window's framebuffer and clears it.
    virtual void beginFrame() = 0;
    // Executes, in order, every command queued since the last call ("draw immediately").
    virtual void render() = 0;
    // Executes what is left of the frame.
    virtual void endFrame() = 0;
};

}  // namespace engine::render
