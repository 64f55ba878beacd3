// The application object: the one object through which the platform hands control to the
// game. It is told once that launching has finished (stored settings brought up to date, the
// first page run) and each time the app goes to the background and comes back. One exists
// per process, made by the platform's entry point; main thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace game {

class Application {
  public:
    // What the render surface is asked for before it exists.
    struct SurfaceAttributes {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisampling = 0;
    };

    // Seconds since the Unix epoch. Settings hold calendar times (the pop-up schedule), which
    // the frame clock cannot give; tests pass a fixed time.
    using WallClock = std::function<std::int64_t()>;

    Application();
    explicit Application(WallClock clock);
    // Shuts the engine's sound player down.
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static SurfaceAttributes surfaceAttributes() { return {}; }
    // Points the framework's sound hooks at the game's sound wrapper and its player. The
    // platform's entry calls it once before launching; tests put recorders there instead.
    static void connectSound();
    // Makes the game manager build the game's pages and puts the splash page and the debug
    // preferences in their launch hooks. Called once by the platform's entry, like
    // connectSound; tests of the launch leave the hooks empty.
    static void connectPages();
    // Puts the promotion feed in the launch and foreground hooks, the pages' hooks, the
    // parental gate's configuration and the analytics switches. Called once by the platform's
    // entry, like connectSound.
    static void connectPromotionFeed();

    // Seeds the C runtime's generator from the wall clock first.
    bool didFinishLaunching();
    void didEnterBackground();
    void willEnterForeground();
    // The system ends the app (after a background, on a phone): the settings go to disk.
    void willTerminate();
    // The system is short of memory: pictures nothing shows are let go; they are read again
    // when a page asks for them.
    void didReceiveMemoryWarning();

    // Whole minutes since the Unix epoch, the unit of every time kept in the settings.
    std::int32_t minuteCount() const;

  private:
    static void startPromotionFeed();
    static void applyEffectsVolume();

    WallClock clock_;
};

}  // namespace game
