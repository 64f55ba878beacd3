// The game as a player meets it, headless: a real window on SDL's offscreen driver, the real
// renderer, the director on a manual clock (exactly 1/60 s a frame), a fresh writable folder,
// and helpers that touch, drag, press Back and take screenshots.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Geometry.h"
#include "engine/render/Image.h"
#include "tests/support/TempFolder.h"

namespace engine::platform {
class Window;
}
namespace engine::render {
class Renderer;
}
namespace engine::scene {
class Scene;
}

namespace testsupport {

class Harness {
  public:
    static constexpr float kFrame = 1.f / 60.f;

    explicit Harness(engine::core::Size windowSize = {1024.f, 768.f});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // False when no GL context could be had; every other call is then harmless.
    bool ok() const { return renderer_ != nullptr; }
    engine::render::Renderer& renderer() { return *renderer_; }
    // The headless window, whose poll reads SDL's queue: events pushed there reach the game.
    engine::platform::Window& window() { return *window_; }
    engine::core::ManualClock& clock() { return clock_; }
    const std::string& writableFolder() const { return writable_.path(); }
    engine::scene::Scene* runningScene() const;

    // Frames of exactly 1/60 s, input first (what the window's own queue holds, then what the
    // helpers below queued), then timers and actions, then drawing.
    void step(int frames = 1);
    void runFor(float seconds);

    // Touches in window points (origin bottom-left); each call queues the event for the
    // next frame and runs that frame.
    void touchBegan(int id, engine::core::Vec2 at);
    void touchMoved(int id, engine::core::Vec2 at);
    void touchEnded(int id, engine::core::Vec2 at);
    void touchCancelled(int id, engine::core::Vec2 at);
    void tap(engine::core::Vec2 at, int id = 0);
    // From `from` to `to` in `frames` equal moves, then lifted.
    void drag(engine::core::Vec2 from, engine::core::Vec2 to, int frames = 10, int id = 0);
    void pressBack();
    // A press and a release of `keyCode` with engine::input::KeyModifier bits held, a frame each.
    void pressKey(int keyCode, int modifiers = 0);
    // A file dropped onto the window, as the desktop reports it; runs that frame.
    void dropFile(const std::string& path);
    // The window's close button (SDL reports a close and, for the last window, a quit), or
    // the desktop's quit alone, through the windowing system's own queue and the window's
    // poll; runs that frame.
    void closeWindow();
    void requestQuit();
    // Moves what the window's own queue holds to the director's, as a frame of the game's
    // loop begins; runs that frame.
    void pollWindow();

    // The mouse as SDL reports it, onto the window's own queue without running a frame: a
    // real mouse often brings a press, several moves and the release within one frame.
    void mouseDown(engine::core::Vec2 at);
    void mouseMove(engine::core::Vec2 at);
    void mouseUp(engine::core::Vec2 at);

    // What the window shows after the last frame, top row first.
    engine::render::Image screenshot();
    bool saveScreenshot(const std::string& path);

  private:
    void touch(int type, int id, engine::core::Vec2 at);

    engine::core::ManualClock clock_;
    std::unique_ptr<engine::platform::Window> window_;
    std::unique_ptr<engine::render::Renderer> renderer_;
    tests::TempFolder writable_;
};

}  // namespace testsupport
