// A real JVM in the test process, started once on the compiled Java stand-ins, with helpers
// that read what the stand-ins recorded and set their answers. Each test begins with a fresh
// record, the Android bridge and protected store installed, and a fresh settings file.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <string>

#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_Services.h"
#include "KOVAS/platform/KOVAS_UserDefault.h"
#include "KOVAS/platform/android/JniCall.h"
#include "KOVAS/platform/android/KOVAS_BridgeANDROID.h"
#include "KOVAS/platform/android/KOVAS_UserDefaultANDROID.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/TempFolder.h"

namespace tests {

inline JavaVM* startJavaVm() {
    static JavaVM* vm = [] {
        std::string classpath = std::string("-Djava.class.path=") + QUINTARO_JNI_CLASSPATH;
        JavaVMOption options[2] = {};
        options[0].optionString = classpath.data();
        options[1].optionString = const_cast<char*>("-Xrs");  // leave the signals to gtest
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK) return made;
        return made;
    }();
    return vm;
}

class JavaVmFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        vm_ = startJavaVm();
        ASSERT_NE(vm_, nullptr);
        kovas::android::JniCall::setJavaVM(vm_);
        engine::storage::SettingsStore::getInstance().open(folder_.file("settings.json"));
        kovas::KOVAS_Services::get() = kovas::KOVAS_Services();
        bridge_ = kovas::android::KOVAS_BridgeANDROID::create();
        kovas::KOVAS_Bridge::setSharedBridge(bridge_);
        kovas::KOVAS_UserDefault::setSharedUserDefault(
            std::make_unique<kovas::android::KOVAS_UserDefaultANDROID>());
        takeCalls();
        callJava("clearAnswers");
    }
    void TearDown() override {
        kovas::KOVAS_Bridge::setSharedBridge(nullptr);
        kovas::KOVAS_UserDefault::setSharedUserDefault(nullptr);
        kovas::android::JniCall::setJavaVM(nullptr);
        // The bridge was never through a frame: give the pool's reference back too.
        engine::core::AutoreleasePool::current().drain();
    }

    JNIEnv* env() {
        void* e = nullptr;
        vm_->GetEnv(&e, JNI_VERSION_1_4);
        return static_cast<JNIEnv*>(e);
    }
    jclass activity() { return env()->FindClass("com/varnetti/utils/BaseMainActivity"); }

    // The calls recorded since the last look, one per line.
    std::string takeCalls() {
        jclass c = activity();
        jmethodID m = env()->GetStaticMethodID(c, "takeCalls", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env()->CallStaticObjectMethod(c, m));
        const char* chars = env()->GetStringUTFChars(text, nullptr);
        std::string out(chars);
        env()->ReleaseStringUTFChars(text, chars);
        env()->DeleteLocalRef(text);
        env()->DeleteLocalRef(c);
        return out;
    }
    void answer(const char* method, const char* value) {
        jclass c = activity();
        jmethodID m =
            env()->GetStaticMethodID(c, "setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V");
        jstring k = env()->NewStringUTF(method), v = env()->NewStringUTF(value);
        env()->CallStaticVoidMethod(c, m, k, v);
        env()->DeleteLocalRef(k);
        env()->DeleteLocalRef(v);
        env()->DeleteLocalRef(c);
    }
    void callJava(const char* method) {
        jclass c = activity();
        jmethodID m = env()->GetStaticMethodID(c, method, "()V");
        if (m) env()->CallStaticVoidMethod(c, m);
        env()->ExceptionClear();
        env()->DeleteLocalRef(c);
    }

    JavaVM* vm_ = nullptr;
    tests::TempFolder folder_;
    kovas::android::KOVAS_BridgeANDROID* bridge_ = nullptr;
};

}  // namespace tests
