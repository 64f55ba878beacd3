// Runs the game: the running scene and its replacement, the frame (timers, actions, queued
// main-thread work, drawing, autorelease), the clock, the global input switch and the end of
// the main loop. One instance, created on first use; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/input/InputEvent.h"

namespace engine::core {
class Clock;
class Scheduler;
}  // namespace engine::core
namespace engine::actions {
class ActionManager;
}
namespace engine::input {
class EventDispatcher;
}
namespace engine::render {
class Renderer;
}

namespace engine::scene {

class Scene;

class Director {
  public:
    static Director& getInstance();
    static bool hasInstance();
    // Ends the running scene and drops every engine object; the next getInstance() starts
    // afresh. Tests call it between cases.
    static void destroyInstance();

    // Set before the first scene runs; the size stays fixed for the run.
    void setWinSize(const core::Size& size);
    const core::Size& getWinSize() const { return winSize_; }

    // The clock is not owned. Default: a real clock.
    void setClock(core::Clock* clock);
    core::Clock& getClock() const { return *clock_; }

    // Null until a GL context exists (set by the platform); frames then skip drawing.
    void setRenderer(render::Renderer* renderer) { renderer_ = renderer; }
    render::Renderer* getRenderer() const { return renderer_; }

    core::Scheduler& getScheduler() { return *scheduler_; }
    actions::ActionManager& getActionManager() { return *actionManager_; }
    input::EventDispatcher& getEventDispatcher() { return *eventDispatcher_; }
    input::EventQueue& getEventQueue() { return eventQueue_; }

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // --- Scenes --------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    // Takes effect at the next frame, after timers and actions and before drawing.
    void replaceScene(Scene* scene);
    // A page change behind a cover, where nothing is drawn between the two pages: at the next
    // frame the running scene leaves first (exits, cleans up and goes, with the pictures only
    // it showed), and only then `build` makes the next one, so the two are never in memory
    // together. When `build` gives null, `fallback` (if any) is asked instead; when that fails
    // too, nothing runs until another scene is given.
    void replaceSceneAfterTeardown(std::function<Scene*()> build,
                                   std::function<Scene*()> fallback = {});
    Scene* getRunningScene() const { return runningScene_; }
    // What the frame figures call the running page: its scene's name, else the class of the
    // scene's first child (the page layer); "transition" while one runs.
    const std::string& getRunningPageName() const { return runningPageName_; }
    bool hasPendingScene() const { return nextScene_ != nullptr || nextBuild_ != nullptr; }

    // --- Frame loop ----------------------------------------------------------------------
    // One frame with dt taken from the clock (zero right after a resume or start).
    void mainLoop();
    // One frame with the given dt; what mainLoop and the tests call.
    void drawScene(float dt);
    // Frame production: while stopped, mainLoop does nothing.
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Freezes and unfreezes timers and actions; the time spent paused is not replayed.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }

    void setDepthTest(bool enabled) { depthTest_ = enabled; }
    bool isDepthTest() const { return depthTest_; }

    unsigned long long getTotalFrames() const { return totalFrames_; }

    // At the end of this frame the pictures nothing shows any more leave the texture cache and
    // the allocator's free pages go back to the system, as after a page change: for layers
    // over a page (panels) that take their pictures with them when they close.
    void letGoOfUnusedPicturesAfterFrame() { unusedPicturesOwed_ = true; }

    // --- Redrawing only what changed ------------------------------------------------------
    // On, a frame whose input, timers and actions changed nothing on screen (see
    // core::RedrawRequest) runs its update but draws nothing, and the window keeps showing
    // the last picture: the desktop program then presents nothing either. Off (the default,
    // and what tests read back), every frame draws.
    void setRedrawOnlyOnChange(bool enabled) { redrawOnlyOnChange_ = enabled; }
    bool isRedrawOnlyOnChange() const { return redrawOnlyOnChange_; }
    // Whether the last frame drew the scene; the renderer then tells whether that changed
    // what the window shows (Renderer::didChangeWindow), which the platform then presents.
    bool didDrawLastFrame() const { return drewLastFrame_; }
    unsigned long long getDrawnFrames() const { return drawnFrames_; }

  private:
    Director();
    ~Director();
    // The name of the page that was built and arrived, or empty when a transition only
    // handed over to the page it brought in.
    std::string setNextScene();
    // The running scene goes, then the pending build makes the next scene (or nothing).
    void tearDownAndBuild();
    // Whether there was any.
    bool dispatchQueuedInput();

    core::Size winSize_{1280.f, 800.f};
    std::unique_ptr<core::Clock> ownClock_;
    core::Clock* clock_;
    std::unique_ptr<core::Scheduler> scheduler_;
    std::unique_ptr<actions::ActionManager> actionManager_;
    std::unique_ptr<input::EventDispatcher> eventDispatcher_;
    input::EventQueue eventQueue_;
    render::Renderer* renderer_ = nullptr;

    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    std::function<Scene*()> nextBuild_, nextFallback_;
    std::string runningPageName_ = "none";

    double animationInterval_ = 1.0 / 60.0;
    double lastTime_ = 0.0;
    bool resetDelta_ = true;
    bool animating_ = true;
    bool paused_ = false;
    bool ending_ = false;
    bool depthTest_ = false;
    unsigned long long totalFrames_ = 0;
    unsigned long long drawnFrames_ = 0;
    bool redrawOnlyOnChange_ = false;
    bool drewLastFrame_ = false;
    bool unusedPicturesOwed_ = false;
};

}  // namespace engine::scene
