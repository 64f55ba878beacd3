// Random input on whatever page shows, for finding crashes and hangs: taps, drags, Back and
// two-finger touches, each made of the events a mouse, a touchscreen or the keyboard sends,
// on the window's own queue. Every choice comes from one seeded generator and is made a frame
// at a time on the game's clock, so a seed plays the same run again. The quit question is
// always answered no (Back), and nothing else is done while it shows. A watchdog ends the program with a message when frames stop coming.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "engine/core/Geometry.h"

namespace engine::platform {
class Window;
}

namespace desktop {

class Monkey {
  public:
    // No frame for this long on the wall clock is a hang.
    static constexpr double kHangSeconds = 60.0;
    // What the watchdog exits with on a hang.
    static constexpr int kHangExitCode = 3;

    struct Settings {
        double seconds = 60.0;  // of game time
        std::uint32_t seed = 1;
    };
    Monkey(engine::platform::Window& window, Settings settings);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Puts this frame's input on the window's queue; call before the window is polled.
    void beforeFrame();
    // Counts the frame and notes the page; call after it is drawn.
    void afterFrame();
    bool finished() const { return frames_ * kFrameSeconds >= settings_.seconds; }
    // The summary line on stdout: seed, game time, events sent by kind, pages seen.
    void report() const;

  private:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // One frame's worth of a gesture.
    using Event = std::function<void()>;

    void startGesture();
    void tap();
    void drag();
    void back();
    void twoFingers();
    // Frame `frame` from now (0: this frame) gets `event`.
    void at(std::size_t frame, Event event);
    engine::core::Vec2 randomPoint();
    int between(int low, int high);
    bool quitQuestionShows() const;
    void watch();

    engine::platform::Window& window_;
    Settings settings_;
    std::mt19937 random_;
    engine::core::Size size_;
    // The events of the gesture under way, a frame each, the first for this frame.
    std::deque<std::vector<Event>> pending_;
    long idleFrames_ = 0;
    long frames_ = 0;
    long events_ = 0, taps_ = 0, drags_ = 0, backs_ = 0, pairs_ = 0, noAnswers_ = 0;
    std::set<std::string> pages_;
    std::atomic<long> framesDone_{0};
    std::atomic<bool> stopping_{false};
    std::thread watchdog_;
};

}  // namespace desktop
