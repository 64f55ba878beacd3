// The desktop game: the command line, a window (or a headless surface), the platform bridge of
// the Linux build, and the game's frame loop, which hands launch, background and foreground
// to the application object.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/promotion/KOVAS_AdvManager.h"
#include "desktop/Autoplay.h"
#include "desktop/CommandLine.h"
#include "desktop/DesktopBridge.h"
#include "desktop/Monkey.h"
#include "desktop/Spawn.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameStats.h"
#include "engine/core/RedrawRequest.h"
#include "engine/platform/Device.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "game/app/Application.h"
#include "game/app/MainLoop.h"
#include "game/pages/GameManager.h"
#include "game/pages/QuitQuestion.h"
#include "game/pages/mainPageLayer.h"
#include "game/personal/PersonalTheme.h"
#include "game/scenes/PuzzleSelector.h"

using namespace engine;

namespace {

// Everything one run of the game holds, in the order it is built and torn down.
struct Session {
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<render::Renderer> renderer;
    core::ManualClock frameClock;
    desktop::DesktopBridge* bridge = nullptr;
    std::unique_ptr<game::Application> app;
    std::unique_ptr<game::MainLoop> loop;
    std::unique_ptr<desktop::Autoplay> autoplay;
    std::unique_ptr<desktop::Monkey> monkey;
};

// The options that must hold before anything reads the settings or the language; false (with
// the message printed) when the language is unknown.
bool applyEarlyOptions(const desktop::Options& options) {
    // The settings live in the writable folder.
    if (!options.dataDir.empty())
        storage::FileUtils::getInstance().setWritablePath(options.dataDir);
    if (!options.language.empty() && !platform::Device::setLanguageOverride(options.language)) {
        std::fprintf(stderr, "quintaro: the game has no language %s\n", options.language.c_str());
        return false;
    }
    return true;
}

// The window, its icon and the renderer; false when no window can be had.
bool openWindow(const desktop::Options& options, Session& session) {
    // The window backend asks for the render surface the application object names.
    platform::WindowConfig config;
    config.size = options.size.value_or(config.size);
    config.fitScreen = !options.size;
    config.fullscreen = options.fullscreen;
    config.headless = options.headless;
    // Headless runs are for tests and screenshots: no display and no speakers either.
    if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    session.window = platform::Window::create(config);
    if (!session.window) return false;
    render::Image icon;
    if (icon.initWithFile(storage::FileUtils::getInstance().fullPathForFilename("app_icon.png")))
        session.window->setIcon(icon.getData(), icon.getWidth(), icon.getHeight());

    session.renderer = render::Renderer::create(session.window->getSize());
    return true;
}

// The Linux bridge, the game's parts wired together, the page the options start on, the frame
// loop and the launch through it.
void launchGame(const desktop::Options& options, Session& session) {
    session.bridge = desktop::DesktopBridge::create(QUINTARO_VERSION);
    kovas::KOVAS_Bridge::setSharedBridge(session.bridge);
    game::Application::connectSound();
    game::Application::connectPages();
    game::Application::connectPromotionFeed();
    if (!options.promotionServer.empty())
        kovas::KOVAS_AdvManager::sharedInstance()->setServerUrl(options.promotionServer);
    if (options.theme) game::mainPageLayer::setStartTheme(*options.theme);
    engine::core::FrameStats::shared().setEnabled(options.stats);
    session.app = std::make_unique<game::Application>();
    session.loop = std::make_unique<game::MainLoop>(
        *session.window, *session.renderer, *session.app,
        // The monkey plays on the frame clock too, so that a seed plays the same run again.
        game::MainLoop::Settings{
            options.headless || options.monkeySeconds ? &session.frameClock : nullptr,
            options.autoplay, !options.headless});
    // Only now: the selector keeps the window's size from its first use, and the frame loop
    // has just given the engine the window's real size.
    if (options.paintTheme) {
        game::GameManager* manager = game::GameManager::sharedInstance();
        manager->setKey(*options.paintTheme);
        game::PuzzleSelector::sharedInstance()->initPuzzleSelector(*options.paintTheme);
        manager->setSceneAfterSplash(game::GameManager::SCENE_PAINT_PAGE);
    }
    session.loop->launch();
    if (options.autoplay) {
        desktop::DesktopBridge* bridge = session.bridge;
        session.autoplay = std::make_unique<desktop::Autoplay>(
            *session.window, *session.renderer,
            desktop::Autoplay::Settings{options.autoplayThemes, options.autoplayScreenshots,
                                        options.autoplayUntil},
            [bridge] { return bridge->getLastSavedPicture(); });
    }
    if (options.monkeySeconds)
        session.monkey = std::make_unique<desktop::Monkey>(
            *session.window,
            desktop::Monkey::Settings{*options.monkeySeconds, options.seed.value_or(1)});
    game::PersonalTheme::listenForDrops();
    game::QuitQuestion::listenForQuitRequests();
    if (!options.picture.empty()) game::PersonalTheme::shared().load(options.picture);
}

// Frames until the game ends, the window closes, --frames runs out or the autoplay is done;
// false when the screenshot asked for could not be written.
bool runFrames(const desktop::Options& options, Session& session) {
    scene::Director& director = scene::Director::getInstance();
    // The picture is the window's kept one, whole whichever part the last frame drew.
    bool screenshotTaken = options.screenshot.empty();
    bool ok = true;
    auto takeScreenshot = [&] {
        screenshotTaken = true;
        ok = session.renderer->readImage().saveToFile(options.screenshot,
                                                      render::Image::Format::Png);
    };
    // --background-after sends the system's own events: away at that frame, back next turn.
    long backgroundFrame = -1;
    if (options.backgroundAfter)
        backgroundFrame = std::lround(*options.backgroundAfter / director.getAnimationInterval());
    bool comeBack = false;
    auto isLast = [&](long frame) { return options.frames && frame >= *options.frames; };
    // An autoplay told where to stop leaves the game running as a player who stopped playing
    // would: a still page then draws only what changes.
    bool leftIdle = false;
    auto autoplayEnds = [&] {
        if (!session.autoplay || !session.autoplay->finished()) return false;
        if (options.autoplayUntil.empty() || !session.autoplay->succeeded()) return true;
        if (!leftIdle) {
            leftIdle = true;
            director.setRedrawOnlyOnChange(true);
            std::printf("autoplay stopped after %s; the game runs on untouched\n",
                        options.autoplayUntil.c_str());
            std::fflush(stdout);
        }
        return false;
    };
    game::MainLoop::Hooks hooks;
    hooks.beforeFrame = [&](long) {
        if (session.autoplay) session.autoplay->beforeFrame();
        if (session.monkey) session.monkey->beforeFrame();
    };
    hooks.eachTurn = [&] {
        desktop::reapSpawned();  // opened links that have handed over to the browser
        if (comeBack && session.loop->isAway()) {
            session.window->injectLifecycle(platform::Lifecycle::Foreground);
            comeBack = false;
        }
    };
    hooks.afterFrame = [&](long frame) {
        if (isLast(frame) && !screenshotTaken) takeScreenshot();
        if (session.autoplay) session.autoplay->afterFrame();
        if (session.monkey) session.monkey->afterFrame();
        if (frame == backgroundFrame) {
            session.window->injectLifecycle(platform::Lifecycle::Background);
            comeBack = true;
        }
        return !isLast(frame) && !autoplayEnds() && !(session.monkey && session.monkey->finished());
    };
    session.loop->setHooks(std::move(hooks));
    session.loop->run();
    if (!screenshotTaken) {
        core::RedrawRequest::request();
        director.drawScene(0.f);
        takeScreenshot();
    }
    return ok;
}

// The figures asked for, then the game and the engine let go in the order they depend on
// each other.
void shutDown(const desktop::Options& options, Session& session) {
    if (options.stats) {
        // In one piece: log lines on stderr written meanwhile must not split a line of figures
        // when both go to the same pipe.
        std::fflush(stdout);
        std::fputs(engine::core::FrameStats::shared().report().c_str(), stdout);
        std::fflush(stdout);
    }
    // A drawing the player just saved is on disk before the game ends.
    if (session.bridge) session.bridge->waitForSaves();
    session.loop.reset();
    session.app.reset();
    // A slow promotion server must not hold the quit, nor a download outlive the engine.
    kovas::KOVAS_AdvManager::sharedInstance()->stopDownloads();
    scene::Director::destroyInstance();
    render::SpriteFrameCache::destroyInstance();
    render::TextureCache::destroyInstance();
    session.renderer.reset();
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = desktop::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "quintaro: %s\n%s", parsed.error.c_str(), desktop::usage().c_str());
        return 2;
    }
    const desktop::Options& options = parsed.options;
    if (options.help) {
        std::fputs(desktop::usage().c_str(), stdout);
        return 0;
    }
    if (!applyEarlyOptions(options)) return 2;
    Session session;
    if (!openWindow(options, session)) return 1;
    launchGame(options, session);
    bool ok = runFrames(options, session);
    if (session.autoplay && !session.autoplay->report()) ok = false;
    if (session.monkey) session.monkey->report();
    shutDown(options, session);
    return ok ? 0 : 1;
}
