// One turn of the loop reads the window, acts on the lifecycle, draws and shows one frame.
#include "game/app/MainLoop.h"

#include <chrono>
#include <thread>

#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "game/app/Application.h"

namespace game {

namespace {

using engine::platform::Lifecycle;
using engine::scene::Director;

// While away (or on a still page that stopped the loop) nothing draws: the loop looks at the
// window's events this often.
constexpr std::chrono::milliseconds kIdleWait{16};

}  // namespace

MainLoop::MainLoop(engine::platform::Window& window, engine::render::Renderer& renderer,
                   Application& app, Settings settings)
    : window_(window), renderer_(renderer), settings_(settings), app_(app) {
    // A null frameClock leaves the director on the clock it already has. Handing over the renderer
    // and window size here means both are in place before launch() runs the application.
    Director& director = Director::getInstance();
    director.setWinSize(window.getSize());
    director.setRenderer(&renderer);
    if (settings_.frameClock) director.setClock(settings_.frameClock);
    director.setRedrawOnlyOnChange(!settings_.redrawEveryFrame);
}

bool MainLoop::launch() {
    return app_.didFinishLaunching();
}

// away_ filters repeats, so Background, Background, Foreground gives the application one
// didEnterBackground and one willEnterForeground. A Foreground with no Background before it calls
// nothing.
bool MainLoop::actOn(Lifecycle event) {
    switch (event) {
        case Lifecycle::Background:
            if (!away_) app_.didEnterBackground();
            away_ = true;
            break;
        case Lifecycle::Foreground:
            if (away_) app_.willEnterForeground();
            away_ = false;
            break;
        case Lifecycle::Terminating:
            engine::core::logInfo("app", "the system ends the game");
            app_.willTerminate();
            return false;
        case Lifecycle::LowMemory:
            app_.didReceiveMemoryWarning();
            break;
    }
    return true;
}

bool MainLoop::turn() {
    Director& director = Director::getInstance();
    if (director.isEnding()) return false;
    // frame_ counts finished frames, so the coming one is frame_ + 1: the first frame gives this
    // hook 1, the number afterFrame receives after the increment below.
    if (hooks_.beforeFrame && director.isAnimating()) hooks_.beforeFrame(frame_ + 1);
    const engine::platform::WindowEvents events = window_.pollEvents(director.getEventQueue());
    // Terminating ends the turn at once: later events of the same batch are dropped and no frame
    // is drawn.
    for (Lifecycle event : events.lifecycle)
        if (!actOn(event)) return false;
    if (hooks_.eachTurn) hooks_.eachTurn();
    if (!director.isAnimating()) return true;

    // The manual clock has to move before mainLoop(), or the frame would be worked out for the
    // previous frame's time.
    if (settings_.frameClock) settings_.frameClock->advance(director.getAnimationInterval());
    renderer_.setWindowPicture(window_.getPicture());
    director.mainLoop();
    ++frame_;
    // The hook's answer is held until the end so that the last frame is still presented.
    const bool more = !hooks_.afterFrame || hooks_.afterFrame(frame_);
    if (director.didDrawLastFrame() && renderer_.didChangeWindow()) {
        renderer_.present();
        window_.swapBuffers();
        engine::core::FrameStats::shared().presented();
    }
    return more && !director.isEnding();
}

void MainLoop::run() {
    Director& director = Director::getInstance();
    auto nextFrame = std::chrono::steady_clock::now();
    for (;;) {
        const long before = frame_;
        if (!turn()) return;
        // An unchanged count means the turn drew nothing. nextFrame stands still meanwhile, so
        // after a long wait it lies in the past and is reset below.
        if (frame_ == before) {
            std::this_thread::sleep_for(kIdleWait);
            continue;
        }
        if (!settings_.pace) continue;
        // The deadline grows from the last deadline, not from now, so small oversleeps do not add
        // up. At 1/60 s, a frame that took 10 ms leaves about 6.7 ms to sleep.
        nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(director.getAnimationInterval()));
        const auto now = std::chrono::steady_clock::now();
        if (nextFrame > now)
            std::this_thread::sleep_until(nextFrame);
        else
            nextFrame = now;  // behind: start counting again rather than rush to catch up
    }
}

}  // namespace game
