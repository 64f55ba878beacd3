// The window and its GL ES 2.0 context, and the events the windowing system reports. The
// headless kind is the same code on SDL's offscreen driver: a real context, no display.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/InputEvent.h"

namespace engine::platform {

struct WindowConfig {
    core::Size size{1280.f, 800.f};
    // Ignores size: the largest window of the size's shape that fits the screen's usable area
    // (without the panels and the window's own frame).
    bool fitScreen = false;
    bool fullscreen = false;
    bool headless = false;
    bool vsync = true;
    std::string title = "Quintaro";
};

// The app's lifecycle as the system reports it: a phone's app events, the desktop window
// minimised or restored (or its focus lost and gained).
enum class Lifecycle {
    Background,   // about to leave the screen: the game pauses and keeps what must be kept
    Foreground,   // back on the screen
    Terminating,  // the system ends the app: whatever is not on disk now is lost
    LowMemory,    // the system is short of memory: let go of what can be rebuilt
};

// What happened to the window since the last poll, beside input. A request to quit is input:
// the game may ask first.
struct WindowEvents {
    std::vector<Lifecycle> lifecycle;  // in the order they came
};

class Window {
  public:
    // Null, with a log line, when no window or context can be had.
    static std::unique_ptr<Window> create(const WindowConfig& config);
    virtual ~Window() = default;

    // The window in points, the unit of every layout, fixed when the window opens: 1:1 with
    // its pixels until the user resizes it.
    virtual core::Size getSize() const = 0;
    // Where the points are drawn, in the framebuffer's pixels from the bottom left: the whole
    // window as opened; after a resize the largest rectangle of the points' shape, centred.
    // Touches are mapped back through the same rectangle.
    virtual core::Rect getPicture() const = 0;
    // 8-bit RGBA rows, top first; the window manager shows it in the title bar and task list.
    virtual void setIcon(const std::uint8_t* rgba, int width, int height) = 0;
    virtual bool isHeadless() const = 0;
    // Moves pending input to `queue` in arrival order.
    virtual WindowEvents pollEvents(input::EventQueue& queue) = 0;
    // Input made by the program itself (the autoplay) goes onto the windowing system's own
    // queue, so the next poll reports it exactly as if a player had made it: the mouse for
    // touch 0 at a point in window points, and the key that is Back or undo for `keyCode`.
    virtual void injectTouch(input::InputEvent::Type type, core::Vec2 at) = 0;
    // A touchscreen finger (any number of one's own choosing for `finger`), as the touchscreen
    // reports it; cancelled is not a finger's event.
    virtual void injectFinger(long finger, input::InputEvent::Type type, core::Vec2 at) = 0;
    virtual void injectKey(int keyCode, bool pressed, int modifiers = 0) = 0;
    // A lifecycle event on the same queue, as the system would send it (--background-after).
    virtual void injectLifecycle(Lifecycle event) = 0;
    virtual void swapBuffers() = 0;
};

}  // namespace engine::platform
