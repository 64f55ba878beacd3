// The protected values on the ordinary settings store, for platforms without a safer place.
#include "KOVAS/platform/KOVAS_UserDefault.h"

#include "engine/storage/SettingsStore.h"

namespace kovas {

namespace {

// Never destroyed: pages and the bridge may still read it while the process ends.
KOVAS_UserDefault*& installed() {
    // Returned by reference to the pointer itself, so the getter and the setter below work on one
    // slot.
    static KOVAS_UserDefault* store = nullptr;
    return store;
}

engine::storage::SettingsStore& settings() {
    return engine::storage::SettingsStore::getInstance();
}

}  // namespace

KOVAS_UserDefault* KOVAS_UserDefault::sharedUserDefault() {
    if (!installed()) installed() = new KOVAS_UserDefault();
    return installed();
}

void KOVAS_UserDefault::setSharedUserDefault(std::unique_ptr<KOVAS_UserDefault> store) {
    // Deleting null is harmless when nothing was installed yet. Pointers obtained earlier from
    // sharedUserDefault are dead from here on, so callers should ask again rather than keep one.
    // An empty `store` leaves the slot null, and the next sharedUserDefault then creates the base
    // again.
    delete installed();
    installed() = store.release();
}

void KOVAS_UserDefault::removeEncryptedKey(const std::string& key) {
    settings().remove(key);
    settings().flush();
}

void KOVAS_UserDefault::setEncryptedStringForKey(const std::string& key, const std::string& value) {
    // The key goes in unchanged, so an ordinary setting of the same name would be the same entry.
    settings().setString(key, value);
    settings().flush();
}

std::string KOVAS_UserDefault::getEncryptedStringForKey(const std::string& key,
                                                        const std::string& defaultValue) {
    return settings().getString(key, defaultValue);
}

void KOVAS_UserDefault::setEncryptedBoolForKey(const std::string& key, bool value) {
    settings().setBool(key, value);
    settings().flush();
}

bool KOVAS_UserDefault::getEncryptedBoolForKey(const std::string& key, bool defaultValue) {
    return settings().getBool(key, defaultValue);
}

void KOVAS_UserDefault::setEncryptedIntegerForKey(const std::string& key, std::int32_t value) {
    settings().setInt(key, value);
    settings().flush();
}

std::int32_t KOVAS_UserDefault::getEncryptedIntegerForKey(const std::string& key,
                                                          std::int32_t defaultValue) {
    return settings().getInt(key, defaultValue);
}

}  // namespace kovas
