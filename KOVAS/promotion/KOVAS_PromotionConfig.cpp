// Applying the configuration document. Sampling draws once per percent the server sends, so an
// install keeps its outcome until the server changes the percent.
#include "KOVAS/promotion/KOVAS_PromotionConfig.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_BuildSettings.h"
#include "KOVAS/platform/KOVAS_UserDefault.h"
#include "engine/storage/SettingsStore.h"

namespace kovas {

namespace {

using engine::storage::SettingsStore;

// The element's integer when it is there and not empty.
std::optional<int> given(const pugi::xml_node& root, const char* name) {
    pugi::xml_node node = root.child(name);
    if (!node || std::string(node.text().as_string()).empty()) return std::nullopt;
    return node.text().as_int(0);
}

void switchFrom(const pugi::xml_node& root, const char* element, const char* key) {
    if (auto value = given(root, element)) SettingsStore::getInstance().setBool(key, *value > 0);
}

// A new percent draws again: 1 to 99, in when below the percent, so 100 is everyone, 0 no one.
void sample(const pugi::xml_node& root, const char* element, const char* percentKey,
            const char* outcomeKey, bool& outcome) {
    auto value = given(root, element);
    if (!value) return;
    const int percent = std::clamp(*value, 0, 100);
    auto& settings = SettingsStore::getInstance();
    if (percent == settings.getInt(percentKey, -1)) return;
    const int draw = std::rand() % 99 + 1;
    outcome = draw < percent;
    settings.setInt(percentKey, percent);
    settings.setBool(outcomeKey, outcome);
}

}  // namespace

KOVAS_PromotionConfig::KOVAS_PromotionConfig()
    : trackAmplitudeEnabled(
          SettingsStore::getInstance().getBool("UDEF_TRACK_VOLUME_AMPLITUDE_ENABLED", true)),
      trackFirebaseEnabled(
          SettingsStore::getInstance().getBool("UDEF_TRACK_VOLUME_FIREBASE_ENABLED", true)) {}

void KOVAS_PromotionConfig::apply(const pugi::xml_node& root) {
    auto& settings = SettingsStore::getInstance();
    if (auto value = given(root, "configCode")) configCode = *value;
    if (auto value = given(root, "configValue")) configValue = *value;

    switchFrom(root, "enableCustomAmplitudeId", "UDEF_ENABLE_CUSTOM_AMPLTITUDE_ID");
    switchFrom(root, "trackOnlyPaidUsers", "UDEF_TRACK_ONLY_PAID");
    switchFrom(root, "trackOnlyCampaignUsers", "UDEF_TRACK_ONLY_CAMPAIGN");
    settings.flush();

    sample(root, "configTrackVolumeAmplitude", "UDEF_TRACK_VOLUME_AMPLITUDE",
           "UDEF_TRACK_VOLUME_AMPLITUDE_ENABLED", trackAmplitudeEnabled);
    sample(root, "configTrackVolumeFirebase", "UDEF_TRACK_VOLUME_FIREBASE",
           "UDEF_TRACK_VOLUME_FIREBASE_ENABLED", trackFirebaseEnabled);

    if (settings.getBool("UDEF_ENABLE_CUSTOM_AMPLTITUDE_ID", false))
        if (auto value = given(root, "configResetAmplitudeID")) applyResetOfIdentifier(*value);

    if (auto value = given(root, "configDebugMode")) configDebugMode = *value;
    if (configDebugMode < 1) {
        settings.setBool("DEBUG_MODE", false);
        settings.flush();
    }

    // Every answer without the enabling code switches the pop-up off until the next answer.
    auto range = given(root, "configRange");
    settings.setBool("BANNER_DISABLED", !(range && *range == build::kPromotionPopupCode));

    settings.flush();
    KOVAS_Bridge* bridge = KOVAS_Bridge::sharedBridge();
    bridge->initTracking();
    bridge->requestAttributionData();
}

// A higher reset number than the last one applied asks for a new analytics identifier, keeping
// the old one to send along.
void KOVAS_PromotionConfig::applyResetOfIdentifier(int value) {
    KOVAS_UserDefault* store = KOVAS_UserDefault::sharedUserDefault();
    if (value <= store->getEncryptedIntegerForKey("UDEF_RESET_AMPLITUDE_ID", -1)) return;
    store->setEncryptedIntegerForKey("UDEF_RESET_AMPLITUDE_ID", value);
    std::string current = store->getEncryptedStringForKey("UDEF_USER_ID_AMPLITUDE", "");
    if (!current.empty()) store->setEncryptedStringForKey("UDEF_PREVIOUS_AMPLITUDE_ID", current);
    store->setEncryptedStringForKey("UDEF_USER_ID_AMPLITUDE", "");
}

}  // namespace kovas
