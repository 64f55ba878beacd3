// The small store for values the game keeps away from the ordinary settings file (the
// analytics campaign and user identifiers). This base keeps them in the engine's settings
// store under the same keys, for platforms without a protected store; Android installs a
// subclass that hands every call to its Java part. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kovas {

class KOVAS_UserDefault {
  public:
    // The installed store, created on first use (this base when no platform installed one)
    // and kept until the process ends.
    static KOVAS_UserDefault* sharedUserDefault();
    // The platform's start-up (and tests) put their store in place; the old one is deleted.
    static void setSharedUserDefault(std::unique_ptr<KOVAS_UserDefault> store);

    KOVAS_UserDefault() = default;
    virtual ~KOVAS_UserDefault() = default;
    KOVAS_UserDefault(const KOVAS_UserDefault&) = delete;
    KOVAS_UserDefault& operator=(const KOVAS_UserDefault&) = delete;

    // Each write reaches the disk before it returns: these values are few and rarely written.
    virtual void removeEncryptedKey(const std::string& key);
    virtual void setEncryptedStringForKey(const std::string& key, const std::string& value);
    std::string getEncryptedStringForKey(const std::string& key) {
        return getEncryptedStringForKey(key, std::string());
    }
    virtual std::string getEncryptedStringForKey(const std::string& key,
                                                 const std::string& defaultValue);
    virtual void setEncryptedBoolForKey(const std::string& key, bool value);
    bool getEncryptedBoolForKey(const std::string& key) {
        return getEncryptedBoolForKey(key, false);
    }
    virtual bool getEncryptedBoolForKey(const std::string& key, bool defaultValue);
    virtual void setEncryptedIntegerForKey(const std::string& key, std::int32_t value);
    std::int32_t getEncryptedIntegerForKey(const std::string& key) {
        return getEncryptedIntegerForKey(key, 0);
    }
    virtual std::int32_t getEncryptedIntegerForKey(const std::string& key,
                                                   std::int32_t defaultValue);
};

}  // namespace kovas
