// The game's frame loop, the same on every platform: the desktop program and the Android
// entry both launch the application object through it and run it until the game ends. The
// window's lifecycle events (a phone's app events; on the desktop the window minimised and
// restored) become the application object's background and foreground sequences, the
// system's end of the app a flush of the settings, and its shortage of memory a release of
// the pictures nothing shows. Main thread only.
#pragma once

#include <functional>

#include "engine/core/Clock.h"
#include "engine/platform/Window.h"

namespace engine::render {
class Renderer;
}

namespace game {

class Application;

class MainLoop {
  public:
    struct Settings {
        // Each frame is exactly one frame interval of game time on this clock, so N frames
        // show what N frames at 60 a second do (headless runs, a seeded random run). Null:
        // game time is the real clock's.
        engine::core::ManualClock* frameClock = nullptr;
        // A still page normally costs no drawing; the autoplay reads its step pictures back
        // after any frame, so there every frame draws.
        bool redrawEveryFrame = false;
        // Frames are paced to the frame interval where the swap does not wait for the display
        // (no vsync, as under Xvfb); a headless run has no display to wait for.
        bool pace = true;
    };
    // What a platform's program adds to the loop; every hook is optional.
    struct Hooks {
        // Before the window's events are read, in turns that draw a frame (input a program
        // makes itself goes onto the window's queue here).
        std::function<void(long frame)> beforeFrame;
        // Each turn, after the lifecycle events were acted on.
        std::function<void()> eachTurn;
        // After frame `frame` (counted from 1) is drawn and before it is shown; false ends the
        // loop once it is shown.
        std::function<bool(long frame)> afterFrame;
    };

    // Points the director at the window's size, the renderer and the frame clock; `app`
    // gets every lifecycle call and must outlive the loop.
    MainLoop(engine::platform::Window& window, engine::render::Renderer& renderer, Application& app,
             Settings settings);
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // The application object's launch sequence.
    bool launch();
    // One turn: the window's events, the lifecycle calls they ask for in their order, then one
    // frame unless the game is away. False when the game is to end: the director ends (a
    // window's close is a request the game answers), the system ends the app, or afterFrame
    // says so.
    bool turn();
    // Turns until the game ends, paced as the settings say; while away the loop only waits.
    void run();

    bool isAway() const { return away_; }
    long frameCount() const { return frame_; }

  private:
    // False when the system ends the app.
    bool actOn(engine::platform::Lifecycle event);

    engine::platform::Window& window_;
    engine::render::Renderer& renderer_;
    Settings settings_;
    Hooks hooks_;
    Application& app_;
    bool away_ = false;
    long frame_ = 0;
};

}  // namespace game
