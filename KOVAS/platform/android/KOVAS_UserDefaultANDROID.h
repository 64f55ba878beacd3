// The protected settings on Android: every operation is one static call into the app's Java
// store class, with key and value passed as they are. A failed call reads as the empty text,
// 0 or false. Main thread only.
#pragma once

#include "KOVAS/platform/KOVAS_UserDefault.h"

namespace kovas::android {

class KOVAS_UserDefaultANDROID : public KOVAS_UserDefault {
  public:
    static constexpr const char* kStoreClass = "com/varnetti/utils/NativeUtilsUserDefault";

    // `storeClass` names the Java class keeping the values; tests point it elsewhere.
    explicit KOVAS_UserDefaultANDROID(const char* storeClass = kStoreClass) : class_(storeClass) {}

    using KOVAS_UserDefault::getEncryptedBoolForKey;
    using KOVAS_UserDefault::getEncryptedIntegerForKey;
    using KOVAS_UserDefault::getEncryptedStringForKey;

    void removeEncryptedKey(const std::string& key) override;
    void setEncryptedStringForKey(const std::string& key, const std::string& value) override;
    std::string getEncryptedStringForKey(const std::string& key,
                                         const std::string& defaultValue) override;
    void setEncryptedBoolForKey(const std::string& key, bool value) override;
    bool getEncryptedBoolForKey(const std::string& key, bool defaultValue) override;
    void setEncryptedIntegerForKey(const std::string& key, std::int32_t value) override;
    std::int32_t getEncryptedIntegerForKey(const std::string& key,
                                           std::int32_t defaultValue) override;

  private:
    const char* class_;
};

}  // namespace kovas::android
