// The window and its GL ES 2.0 context, and the events the windowing system reports. The
// headless kind is the same code on SDL's offscreen driver: a real context, no display.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/input/InputEvent.h"

namespace engine::platform {

struct WindowConfig {
    core::Size size{1280.f, 800.f};
    bool fullscreen = false;
    bool headless = false;
    bool vsync = true;
    std::string title = "Quintaro";
};

// What happened to the window since the last poll, beside input.
struct WindowEvents {
    bool quitRequested = false;
    bool wentToBackground = false;  // focus lost or minimised
    bool cameToForeground = false;
};

class Window {
  public:
    // Null, with a log line, when no window or context can be had.
    static std::unique_ptr<Window> create(const WindowConfig& config);
    virtual ~Window() = default;

    // The window in points, the unit of every layout; 1:1 with pixels.
    virtual core::Size getSize() const = 0;
    virtual bool isHeadless() const = 0;
    // Moves pending input to `queue` in arrival order.
    virtual WindowEvents pollEvents(input::EventQueue& queue) = 0;
    virtual void swapBuffers() = 0;
};

}  // namespace engine::platform
