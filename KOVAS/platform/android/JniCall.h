// One static call into the app's Java part, with the discipline every call keeps: the thread's
// environment (attached when it was detached), the class, the method by name and signature,
// the arguments as new local references, and every local reference deleted at the end. When
// the VM, the class or the method is missing, or the Java side throws, the result is empty
// and the caller gives its fallback. Main thread only, like the bridge.
#pragma once

#include <jni.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kovas::android {

class JniCall {
  public:
    // The process's VM, set by the native entry when the library is loaded.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread when it is detached; null
    // without a VM.
    static JNIEnv* environment();

    JniCall(const char* className, const char* method, const char* signature);
    ~JniCall();
    JniCall(const JniCall&) = delete;
    JniCall& operator=(const JniCall&) = delete;

    // False when the class or the method could not be found.
    explicit operator bool() const { return method_ != nullptr; }

    JniCall& arg(const std::string& text);
    JniCall& arg(std::int32_t value);
    JniCall& arg(bool value);
    // A new Java byte array holding a copy of the bytes.
    JniCall& arg(const std::uint8_t* bytes, std::int32_t count);

    // Each returns false / nullopt when the call could not be made or threw.
    bool callVoid();
    std::optional<std::int32_t> callInt();
    std::optional<bool> callBool();
    // A null Java string is no answer.
    std::optional<std::string> callString();

  private:
    bool threw();

    JNIEnv* env_ = nullptr;
    jclass class_ = nullptr;
    jmethodID method_ = nullptr;
    std::vector<jvalue> args_;
    std::vector<jobject> locals_;
};

}  // namespace kovas::android
