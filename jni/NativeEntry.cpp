// The native entry of the Android library: called once when the library is loaded, it keeps
// the Java VM, puts the Android bridge and protected store in place and makes the one
// application object.
#include <jni.h>

#include <memory>

#include "KOVAS/platform/android/JniCall.h"
#include "KOVAS/platform/android/KOVAS_BridgeANDROID.h"
#include "KOVAS/platform/android/KOVAS_UserDefaultANDROID.h"
#include "engine/core/Log.h"
#include "game/app/Application.h"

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
