// The desktop game: a window (or a headless surface), the frame loop, and the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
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
    if (!window)
        return 1;

    scene::Director& director = scene::Director::getInstance();
    director.setWinSize(window->getSize());
    director.runWithScene(scene::Scene::create());

    long frame = 0;
    while (!director.isEnding()) {
        platform::WindowEvents events = window->pollEvents(director.getEventQueue());
        if (events.quitRequested)
            break;
        director.mainLoop();
        window->swapBuffers();
        if (options.frames && ++frame >= *options.frames)
            break;
    }
    scene::Director::destroyInstance();
    return 0;
}
