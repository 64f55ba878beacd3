// The desktop game: a window (or a headless surface), the frame loop, and the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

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

    platform::WindowConfig config;
    config.size = options.size;
    config.fullscreen = options.fullscreen;
    config.headless = options.headless;
    auto window = platform::Window::create(config);
    if (!window) return 1;

    auto renderer = render::Renderer::create(window->getSize());
    scene::Director& director = scene::Director::getInstance();
    director.setWinSize(window->getSize());
    director.setRenderer(renderer.get());
    director.runWithScene(scene::Scene::create());

    // The picture is read before the swap, while the back buffer still holds the frame.
    bool screenshotTaken = options.screenshot.empty();
    auto takeScreenshot = [&] {
        screenshotTaken = true;
        return renderer->readImage().saveToFile(options.screenshot, render::Image::Format::Png);
    };
    bool ok = true;
    long frame = 0;
    while (!director.isEnding()) {
        platform::WindowEvents events = window->pollEvents(director.getEventQueue());
        if (events.quitRequested) break;
        director.mainLoop();
        bool last = options.frames && ++frame >= *options.frames;
        if (last && !screenshotTaken) ok = takeScreenshot();
        window->swapBuffers();
        if (last) break;
    }
    if (!screenshotTaken) {
        director.drawScene(0.f);
        ok = takeScreenshot();
    }
    scene::Director::destroyInstance();
    render::SpriteFrameCache::destroyInstance();
    render::TextureCache::destroyInstance();
    renderer.reset();
    return ok ? 0 : 1;
}
