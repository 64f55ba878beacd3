// The protected store's calls over the JNI wire.
#include "KOVAS/platform/android/KOVAS_UserDefaultANDROID.h"

#include "KOVAS/platform/android/JniCall.h"

namespace kovas::android {

// Forwards each protected setting operation to a static method of the Java class named by class_.
// Every method builds one JniCall from a method name and a JNI signature, adds the arguments in
// the order the signature lists them, and ends with the call that fits the return type. Nothing is
// cached here, so each read goes to Java again.
void KOVAS_UserDefaultANDROID::removeEncryptedKey(const std::string& key) {
    JniCall(class_, "removeEncryptedKey", "(Ljava/lang/String;)V").arg(key).callVoid();
}

void KOVAS_UserDefaultANDROID::setEncryptedStringForKey(const std::string& key,
                                                        const std::string& value) {
    JniCall(class_, "setEncryptedStringForKey", "(Ljava/lang/String;Ljava/lang/String;)V")
        .arg(key)
        .arg(value)
        .callVoid();
}

std::string KOVAS_UserDefaultANDROID::getEncryptedStringForKey(const std::string& key,
                                                               const std::string& defaultValue) {
    // The default travels to Java as an argument; value_or covers the separate case of a call that
    // gives no result.
    return JniCall(class_, "getEncryptedStringForKey",
                   "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;")
        .arg(key)
        .arg(defaultValue)
        .callString()
        .value_or("");
}

void KOVAS_UserDefaultANDROID::setEncryptedBoolForKey(const std::string& key, bool value) {
    JniCall(class_, "setEncryptedBoolForKey", "(Ljava/lang/String;Z)V")
        .arg(key)
        .arg(value)
        .callVoid();
}

bool KOVAS_UserDefaultANDROID::getEncryptedBoolForKey(const std::string& key, bool defaultValue) {
    // In the signature, the Z inside the parentheses is the boolean default and the Z after them
    // the boolean result.
    return JniCall(class_, "getEncryptedBoolForKey", "(Ljava/lang/String;Z)Z")
        .arg(key)
        .arg(defaultValue)
        .callBool()
        .value_or(false);
}

void KOVAS_UserDefaultANDROID::setEncryptedIntegerForKey(const std::string& key,
                                                         std::int32_t value) {
    JniCall(class_, "setEncryptedIntegerForKey", "(Ljava/lang/String;I)V")
        .arg(key)
        .arg(value)
        .callVoid();
}

std::int32_t KOVAS_UserDefaultANDROID::getEncryptedIntegerForKey(const std::string& key,
                                                                 std::int32_t defaultValue) {
    // With a default of 5, a call that fails still gives 0, not 5.
    return JniCall(class_, "getEncryptedIntegerForKey", "(Ljava/lang/String;I)I")
        .arg(key)
        .arg(defaultValue)
        .callInt()
        .value_or(0);
}

}  // namespace kovas::android
