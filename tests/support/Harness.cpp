/*
 * Builds a headless window, a renderer and a manual clock, wires them into the shared Director,
 * and drives it frame by frame for tests. Most input helpers push an event to the Director's queue
 * and run a frame at once, while the mouse and quit helpers go through the window's or SDL's
 * queue, which step() empties into the Director's. The Director and the caches are process-wide,
 * so the destructor takes them down before the members they depend on.
 */
#include "tests/support/Harness.h"

#include <SDL.h>

#include "engine/input/InputEvent.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"

namespace testsupport {

using engine::input::InputEvent;
using engine::scene::Director;

Harness::Harness(engine::core::Size windowSize) {
    engine::storage::FileUtils::getInstance().setWritablePath(writable_.path());

    engine::platform::WindowConfig config;
    config.size = windowSize;
    config.headless = true;
    window_ = engine::platform::Window::create(config);
    if (window_) renderer_ = engine::render::Renderer::create(window_->getSize());

    Director& director = Director::getInstance();
    director.setClock(&clock_);
    // Without a window the director still gets the requested size and a null renderer, so scenes
    // can run although nothing is drawn.
    director.setWinSize(window_ ? window_->getSize() : windowSize);
    // The director gets a bare pointer; the harness keeps ownership and must outlast the
    // director's use of it.
    director.setRenderer(renderer_.get());
}

Harness::~Harness() {
    // The director goes first because it points at clock_ and renderer_. The cached textures
    // follow while the window still lives, since GL objects can only be deleted with their context
    // present.
    Director::destroyInstance();
    engine::render::TextureCache::destroyInstance();
    renderer_.reset();
    window_.reset();
    engine::storage::FileUtils::getInstance().setWritablePath("");
}

engine::scene::Scene* Harness::runningScene() const {
    return Director::getInstance().getRunningScene();
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Director& director = Director::getInstance();
        if (window_) {
            // Window events first, as the game's loop takes them; queued touches follow.
            engine::input::EventQueue fromWindow;
            window_->pollEvents(fromWindow);
            // take() empties the director's queue so that window events can go in ahead of it:
            // with T queued and W1, W2 from the window, the frame sees W1, W2, T.
            std::vector<InputEvent> queued = director.getEventQueue().take();
            for (const InputEvent& event : fromWindow.take())
                director.getEventQueue().push(event);
            for (const InputEvent& event : queued)
                director.getEventQueue().push(event);
        }
        // Pictures asked of the loader's thread arrive in the next frame, whatever the machine's
        // speed, so timelines that wait for them are the same on every run.
        if (engine::render::TextureCache::hasInstance())
            engine::render::TextureCache::getInstance().waitForAsyncLoads();
        // The clock moves by the same amount that drawScene is told, so code reading the clock and
        // code adding up frame times agree.
        clock_.advance(kFrame);
        director.drawScene(kFrame);
    }
}

void Harness::runFor(float seconds) {
    // Rounds to the nearest frame, as a plain cast could lose one when the division lands just
    // under a whole number. 0.5 s gives 30 frames, 0.01 s gives 1 and 0.005 s gives none.
    step(static_cast<int>(seconds / kFrame + 0.5f));
}

void Harness::touch(int type, int id, engine::core::Vec2 at) {
    InputEvent event;
    // The type travels as an int because the header does not include InputEvent.h; callers must
    // pass a value of InputEvent::Type.
    event.type = static_cast<InputEvent::Type>(type);
    event.id = id;
    event.location = at;
    Director::getInstance().getEventQueue().push(event);
    step();
}

void Harness::touchBegan(int id, engine::core::Vec2 at) {
    touch(static_cast<int>(InputEvent::Type::TouchBegan), id, at);
}
void Harness::touchMoved(int id, engine::core::Vec2 at) {
    touch(static_cast<int>(InputEvent::Type::TouchMoved), id, at);
}
void Harness::touchEnded(int id, engine::core::Vec2 at) {
    touch(static_cast<int>(InputEvent::Type::TouchEnded), id, at);
}
void Harness::touchCancelled(int id, engine::core::Vec2 at) {
    touch(static_cast<int>(InputEvent::Type::TouchCancelled), id, at);
}

void Harness::tap(engine::core::Vec2 at, int id) {
    // Press and release fall in separate frames, so a tap costs two.
    touchBegan(id, at);
    touchEnded(id, at);
}

void Harness::drag(engine::core::Vec2 from, engine::core::Vec2 to, int frames, int id) {
    touchBegan(id, from);
    // Starts at 1 so that the last move lands exactly on `to`. The default of 10 makes moves at
    // 1/10 to 10/10 of the way and runs 12 frames with press and lift. With 0 frames the loop, and
    // its division, is skipped.
    for (int i = 1; i <= frames; ++i)
        touchMoved(id, from + (to - from) * (float(i) / frames));
    touchEnded(id, to);
}

void Harness::pressBack() {
    pressKey(engine::input::kKeyBack);
}

void Harness::pressKey(int keyCode, int modifiers) {
    for (auto type : {InputEvent::Type::KeyPressed, InputEvent::Type::KeyReleased}) {
        InputEvent event;
        event.type = type;
        event.keyCode = keyCode;
        event.modifiers = modifiers;
        Director::getInstance().getEventQueue().push(event);
        step();
    }
}

void Harness::dropFile(const std::string& path) {
    InputEvent event;
    event.type = InputEvent::Type::FileDropped;
    event.text = path;
    Director::getInstance().getEventQueue().push(event);
    step();
}

void Harness::closeWindow() {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    // SDL copies the event, so a local is enough. No frame runs yet: the quit pushed next joins
    // it, and one poll delivers both in this order.
    SDL_PushEvent(&close);
    requestQuit();
}

void Harness::requestQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    pollWindow();
}

void Harness::pollWindow() {
    // Every frame takes the window's queue first.
    step();
}

void Harness::mouseDown(engine::core::Vec2 at) {
    // Unlike touchBegan this runs no frame; the event waits for the next step(). Without a window
    // it does nothing.
    if (window_) window_->injectTouch(InputEvent::Type::TouchBegan, at);
}
void Harness::mouseMove(engine::core::Vec2 at) {
    if (window_) window_->injectTouch(InputEvent::Type::TouchMoved, at);
}
void Harness::mouseUp(engine::core::Vec2 at) {
    if (window_) window_->injectTouch(InputEvent::Type::TouchEnded, at);
}

engine::render::Image Harness::screenshot() {
    // Without a renderer the result is an empty image.
    return renderer_ ? renderer_->readImage(nullptr) : engine::render::Image();
}

bool Harness::saveScreenshot(const std::string& path) {
    return screenshot().saveToFile(path, engine::render::Image::Format::Png);
}

}  // namespace testsupport
