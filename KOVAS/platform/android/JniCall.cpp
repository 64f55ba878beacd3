// The JNI wire's call discipline.
#include "KOVAS/platform/android/JniCall.h"

namespace kovas::android {

namespace {

// Null until the native entry sets it; until then environment() gives null and calls end in their
// fallbacks.
JavaVM* javaVM = nullptr;

}  // namespace

void JniCall::setJavaVM(JavaVM* vm) {
    javaVM = vm;
}

JavaVM* JniCall::getJavaVM() {
    return javaVM;
}

JNIEnv* JniCall::environment() {
    if (!javaVM) return nullptr;
    void* env = nullptr;
    jint state = javaVM->GetEnv(&env, JNI_VERSION_1_4);
    // A detached thread has no environment yet, so it is attached first; any other state but
    // JNI_OK, such as an unsupported version, gives null.
    if (state == JNI_EDETACHED) {
        if (javaVM->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    } else if (state != JNI_OK) {
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

JniCall::JniCall(const char* className, const char* method, const char* signature)
    : env_(environment()) {
    if (!env_) return;
    class_ = env_->FindClass(className);
    // A failed lookup leaves a Java exception pending, which must be cleared before the next JNI
    // call.
    if (threw() || !class_) return;
    method_ = env_->GetStaticMethodID(class_, method, signature);
    // A null method_ is the single mark of failure that the later steps test; a set one implies
    // that env_ and class_ are set too.
    if (threw()) method_ = nullptr;
}

JniCall::~JniCall() {
    if (!env_) return;
    // Java frees local references by itself only when a native method returns to it, so a
    // long-running native loop would otherwise pile them up.
    for (jobject local : locals_)
        env_->DeleteLocalRef(local);
    if (class_) env_->DeleteLocalRef(class_);
}

bool JniCall::threw() {
    if (!env_->ExceptionCheck()) return false;
    env_->ExceptionClear();
    return true;
}

JniCall& JniCall::arg(const std::string& text) {
    jvalue v{};
    // Without a method env_ may be null, so no Java object is made; an empty slot still goes in
    // and the chain of calls runs on.
    if (method_) {
        v.l = env_->NewStringUTF(text.c_str());
        locals_.push_back(v.l);
    }
    args_.push_back(v);
    return *this;
}

JniCall& JniCall::arg(std::int32_t value) {
    jvalue v{};
    v.i = value;
    args_.push_back(v);
    return *this;
}

JniCall& JniCall::arg(bool value) {
    jvalue v{};
    v.z = value ? JNI_TRUE : JNI_FALSE;
    args_.push_back(v);
    return *this;
}

JniCall& JniCall::arg(const std::uint8_t* bytes, std::int32_t count) {
    jvalue v{};
    if (method_) {
        jbyteArray array = env_->NewByteArray(count);
        if (array) {
            env_->SetByteArrayRegion(array, 0, count, reinterpret_cast<const jbyte*>(bytes));
            locals_.push_back(array);
        }
        v.l = array;
    }
    args_.push_back(v);
    return *this;
}

bool JniCall::callVoid() {
    if (!method_) return false;
    // The values are read by position as the method's signature says, with no check of count or
    // type, so the arg() calls must follow the signature exactly.
    env_->CallStaticVoidMethodA(class_, method_, args_.data());
    return !threw();
}

std::optional<std::int32_t> JniCall::callInt() {
    if (!method_) return std::nullopt;
    jint result = env_->CallStaticIntMethodA(class_, method_, args_.data());
    // After an exception the returned number means nothing, so it is dropped.
    if (threw()) return std::nullopt;
    return result;
}

std::optional<bool> JniCall::callBool() {
    if (!method_) return std::nullopt;
    jboolean result = env_->CallStaticBooleanMethodA(class_, method_, args_.data());
    if (threw()) return std::nullopt;
    return result == JNI_TRUE;
}

std::optional<std::string> JniCall::callString() {
    if (!method_) return std::nullopt;
    auto text = static_cast<jstring>(env_->CallStaticObjectMethodA(class_, method_, args_.data()));
    if (threw() || !text) return std::nullopt;
    locals_.push_back(text);
    const char* chars = env_->GetStringUTFChars(text, nullptr);
    if (!chars) {
        threw();
        return std::nullopt;
    }
    // Copied before the release, since `chars` is invalid afterwards.
    std::string copy(chars);
    env_->ReleaseStringUTFChars(text, chars);
    return copy;
}

}  // namespace kovas::android
