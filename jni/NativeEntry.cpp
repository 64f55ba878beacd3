// The native entries of the Android library. JNI_OnLoad, called once when the library is
// loaded, keeps the Java VM, puts the Android bridge and protected store in place and makes
// the one application object. SDL_main, which SDL's Android activity calls on a thread of its
// own once the activity is up, opens the window and runs the game's frame loop, the same loop
// the desktop program runs, until the activity ends.
#include <SDL.h>
#include <jni.h>

#include <memory>

#include "KOVAS/platform/android/JniCall.h"
#include "KOVAS/platform/android/KOVAS_BridgeANDROID.h"
#include "KOVAS/platform/android/KOVAS_UserDefaultANDROID.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "game/app/Application.h"
#include "game/app/MainLoop.h"

namespace {

std::unique_ptr<game::Application>& application() {
    static std::unique_ptr<game::Application> app;
    return app;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    engine::core::logDebug("main", "JNI_OnLoad");
    kovas::android::JniCall::setJavaVM(vm);
    kovas::KOVAS_Bridge::setSharedBridge(kovas::android::KOVAS_BridgeANDROID::create());
    kovas::KOVAS_UserDefault::setSharedUserDefault(
        std::make_unique<kovas::android::KOVAS_UserDefaultANDROID>());
    // A second load replaces the first object; its destructor ends the sound player and the
    // new one opens it again.
    application().reset();
    game::Application::connectSound();
    game::Application::connectPages();
    game::Application::connectPromotionFeed();
    application() = std::make_unique<game::Application>();
    return JNI_VERSION_1_4;
}

extern "C" int SDL_main(int /*argc*/, char* /*argv*/[]) {
    if (!application()) return 1;
    // The whole screen; SDL reports the real size once the window is there.
    engine::platform::WindowConfig config;
    config.fullscreen = true;
    std::unique_ptr<engine::platform::Window> window = engine::platform::Window::create(config);
    if (!window) return 1;
    std::unique_ptr<engine::render::Renderer> renderer =
        engine::render::Renderer::create(window->getSize());
    {
        game::MainLoop loop(*window, *renderer, *application(), {});
        loop.launch();
        loop.run();
    }
    // The activity is ending; the next start of the activity in this process loads no library
    // again, so the application object stays for it and only the engine's GL side goes.
    engine::scene::Director::destroyInstance();
    engine::render::SpriteFrameCache::destroyInstance();
    engine::render::TextureCache::destroyInstance();
    return 0;
}
