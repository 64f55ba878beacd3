// The platform-neutral answers of the bridge, the native file checks, and the start of
// analytics with its identifier request.
#include "KOVAS/platform/KOVAS_Bridge.h"

#include <cstdio>
#include <pugixml.hpp>

#include "KOVAS/platform/KOVAS_BuildSettings.h"
#include "KOVAS/platform/KOVAS_Network.h"
#include "KOVAS/platform/KOVAS_Services.h"
#include "KOVAS/platform/KOVAS_UserDefault.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "engine/text/Utf8.h"

namespace kovas {

namespace {

using engine::storage::SettingsStore;

constexpr const char* kTag = "bridge";
// Android levels below this one get no analytics.
constexpr int kFirstTrackedAndroidLevel = 23;
// The identifier service's answer for "try again later": tracking stays on.
constexpr int kIdentifierRetryLater = 999;

// The pointer lives inside the function, so it is ready at the first call, however early that
// comes. It is returned by reference so that callers can also assign it.
KOVAS_Bridge*& installed() {
    static KOVAS_Bridge* bridge = nullptr;
    return bridge;
}

}  // namespace

// Works byte by byte, so a character of several UTF-8 bytes becomes several escapes: "é" is C3 A9
// and gives "%C3%A9", and a space gives "%20". The bytes are read as unsigned because a negative
// value, shifted right, would index before the start of kHex.
std::string KOVAS_Bridge::percentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Both values are encoded, so an "&" or "=" inside the source cannot start another parameter.
std::string KOVAS_Bridge::makerSiteLink(std::string_view source) {
    return std::string(build::kMakerSiteUrl) + "?appid=" + percentEncode(getBundleIdentifier()) +
           "&source=" + percentEncode(source);
}

KOVAS_Bridge::KOVAS_Bridge() : identifierServiceUrl_(build::kIdentifierServiceUrl) {}

KOVAS_Bridge* KOVAS_Bridge::create() {
    // Autoreleased: a caller that wants to keep the bridge must retain it, as setSharedBridge
    // does.
    return engine::core::autoreleasedOrNull(new KOVAS_Bridge(), true);
}

KOVAS_Bridge* KOVAS_Bridge::sharedBridge() {
    // Made on first use and not autoreleased: the reference from new belongs to the shared slot
    // until setSharedBridge releases it.
    if (!installed()) installed() = new KOVAS_Bridge();
    return installed();
}

void KOVAS_Bridge::setSharedBridge(KOVAS_Bridge* bridge) {
    // Retained before the old one is released, so that installing the bridge already in place does
    // not destroy it. Null empties the slot, and the next sharedBridge call makes a new plain
    // bridge.
    if (bridge) bridge->retain();
    if (installed()) installed()->release();
    installed() = bridge;
}

void KOVAS_Bridge::openURL(const std::string&) {}
void KOVAS_Bridge::openStore(const std::string&) {}
void KOVAS_Bridge::openSettings() {}
bool KOVAS_Bridge::requestReview() {
    return false;
}
void KOVAS_Bridge::openReviewsPage() {}
void KOVAS_Bridge::openFacebookUrlScheme(const std::string&, const std::string&) {}
void KOVAS_Bridge::takeScreenshot(const std::uint8_t*, int, int, int) {}
void KOVAS_Bridge::requestAttributionData() {}
int KOVAS_Bridge::getConnectionStatus() {
    return 1;
}
std::string KOVAS_Bridge::getCountry() {
    return {};
}
// 0 is below the first tracked level, so with this answer initTracking returns at once.
int KOVAS_Bridge::getAndroidVersion() {
    return 0;
}
std::string KOVAS_Bridge::getAppVersion() {
    return "1.0";
}
std::string KOVAS_Bridge::getBundleIdentifier() {
    return "com.velmora";
}
bool KOVAS_Bridge::isPhotoLibraryPermissionStatusDetermined(bool) {
    return false;
}
bool KOVAS_Bridge::hasPhotoLibraryPermission() {
    return false;
}
void KOVAS_Bridge::trackScreen(const std::string&) {}
void KOVAS_Bridge::trackEvent(const std::string&, const std::string&, const std::string&, int) {}
void KOVAS_Bridge::initTrackingAmplitude() {}
void KOVAS_Bridge::sendPendingAttributionData() {}
void KOVAS_Bridge::impactFeedBack(int) {}
bool KOVAS_Bridge::getIsAmplitudeInitialized() {
    return false;
}

bool KOVAS_Bridge::existFile(const std::string& name) {
    // An empty name would leave only the folder's path, which some systems let fopen open for
    // reading, and the folder would pass for a file.
    if (name.empty()) return false;
    std::string path = engine::storage::FileUtils::getInstance().getWritablePath() + name;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

bool KOVAS_Bridge::existCacheFile(const std::string& name) {
    // The lookup is a slot that may be unset; without it no picture counts as cached.
    const auto& lookup = KOVAS_Services::get().hasCachedPicture;
    return lookup && lookup(name);
}

// Reads the whole file just to learn whether it is there, so the cost grows with the file's size.
bool KOVAS_Bridge::existBundleFile(const std::string& name) {
    return engine::storage::FileUtils::getInstance().readFile(name).has_value();
}

// A filled slot decides alone and the stored setting is not looked at; the setting counts only
// without a slot, and a missing one means enabled.
bool KOVAS_Bridge::amplitudeEnabled() {
    const auto& slot = KOVAS_Services::get().getConfigTrackAmplitudeEnabled;
    return slot ? slot()
                : SettingsStore::getInstance().getBool("UDEF_TRACK_VOLUME_AMPLITUDE_ENABLED", true);
}

bool KOVAS_Bridge::firebaseEnabled() {
    const auto& slot = KOVAS_Services::get().getConfigTrackFirebaseEnabled;
    return slot ? slot()
                : SettingsStore::getInstance().getBool("UDEF_TRACK_VOLUME_FIREBASE_ENABLED", true);
}

bool KOVAS_Bridge::trackingAllowed() {
    // The user's own switch comes first: when it is off, neither service can allow tracking.
    if (!SettingsStore::getInstance().getBool("UDEF_USER_ENABLE_TRACK", true)) return false;
    return amplitudeEnabled() || firebaseEnabled();
}

std::string KOVAS_Bridge::identifierRequestBody(const std::string& country,
                                                const std::string& previousId) {
    std::string body = "country=" + percentEncode(country) + "&appId=Quintaro&projFamily=Velmora";
    // The parameter is left out altogether for an empty id; an id "a b" adds "&previousId=a%20b".
    if (!previousId.empty()) body += "&previousId=" + percentEncode(previousId);
    return body;
}

// Safe to call repeatedly in the sense that each call goes through the checks again from the top.
// It either starts analytics at once or first asks the service for an identifier, and then
// onIdentifierAnswer starts it.
void KOVAS_Bridge::initTracking() {
    if (getAndroidVersion() < kFirstTrackedAndroidLevel) return;

    auto& settings = SettingsStore::getInstance();
    auto* protectedStore = KOVAS_UserDefault::sharedUserDefault();
    std::string campaign = protectedStore->getEncryptedStringForKey("UDEF_CAMPAIGN_ID", "");
    // A stored "-1" counts as no campaign, just like an empty value.
    bool hasCampaign = !campaign.empty() && campaign != "-1";
    // The campaign-only setting stops users without a campaign, unless the paid-only setting is on
    // too: with campaign "-1" and only the first setting on, the method ends here.
    if (settings.getBool("UDEF_TRACK_ONLY_CAMPAIGN", false) && !hasCampaign &&
        !settings.getBool("UDEF_TRACK_ONLY_PAID", false))
        return;
    if (!amplitudeEnabled()) return;

    // Without custom identifiers there is nothing to ask for, so analytics starts right away.
    if (!settings.getBool("UDEF_ENABLE_CUSTOM_AMPLTITUDE_ID", false)) {
        initTrackingAmplitude();
        sendPendingAttributionData();
        return;
    }
    // An identifier kept from an earlier answer is enough, and no new request is sent.
    if (!protectedStore->getEncryptedStringForKey("UDEF_USER_ID_AMPLITUDE", "").empty()) {
        initTrackingAmplitude();
        return;
    }
    // One request at a time. Being offline returns before the flag is set, so a later call can try
    // again.
    if (identifierRequestInFlight_ || !KOVAS_Network::sharedInstance()->checkConnection()) return;

    // Set before sending: if the answer came while send was still running, setting it afterwards
    // would leave it on and block later requests.
    identifierRequestInFlight_ = true;
    engine::net::HttpRequest request;
    request.method = engine::net::HttpRequest::Method::Post;
    request.url = identifierServiceUrl_ + std::string(build::kIdentifierServicePath);
    request.body = identifierRequestBody(
        getCountry(), protectedStore->getEncryptedStringForKey("UDEF_PREVIOUS_AMPLITUDE_ID", ""));
    // 65536 bytes; the answer needs room for little more than an error number and an identifier.
    request.maxResponseBytes = 64 * 1024;
    identifierRequest_ = engine::net::HttpClient::getInstance().send(
        std::move(request),
        [this](const engine::net::HttpResponse& response) { onIdentifierAnswer(response); });
}

void KOVAS_Bridge::onIdentifierAnswer(const engine::net::HttpResponse& response) {
    // Cleared before anything else, so every early return below leaves the way open for another
    // request.
    identifierRequestInFlight_ = false;
    if (!response.succeeded) return;

    pugi::xml_document doc;
    if (!doc.load_buffer(response.body.data(), response.body.size())) {
        engine::core::logWarning(engine::core::LogCode::XmlParseFailed, kTag,
                                 "identifier service answered with damaged XML");
        return;
    }
    pugi::xml_node answer = doc.child("response");
    // A missing or unreadable error element also reads as 0 and takes the success branch, where
    // the check for an empty identifier catches an answer that holds neither.
    int error = answer.child("error").text().as_int(0);
    if (error == 0) {
        std::string userId = answer.child("user_id").text().as_string();
        // An answer without an identifier is no identifier: ask again next time.
        if (userId.empty()) return;
        // Nor is one that is not UTF-8: the settings file would keep it as another one.
        if (!engine::text::isValidUtf8(userId)) {
            engine::core::logWarning(engine::core::LogCode::HttpAnswerDamaged, kTag,
                                     "identifier service answered with an identifier that is "
                                     "not UTF-8; it is asked for again next time");
            return;
        }
        // Once this is stored, the next initTracking finds it and skips the request.
        KOVAS_UserDefault::sharedUserDefault()->setEncryptedStringForKey("UDEF_USER_ID_AMPLITUDE",
                                                                         userId);
        initTrackingAmplitude();
        sendPendingAttributionData();
        return;
    }
    // Nothing is stored or switched off, so a later initTracking asks again.
    if (error == kIdentifierRetryLater) return;
    // Any other error switches this analytics off for later runs as well. Both places are written
    // because amplitudeEnabled asks the slot first and reads the setting only without one.
    if (const auto& off = KOVAS_Services::get().setConfigTrackAmplitudeEnabled) off(false);
    auto& settings = SettingsStore::getInstance();
    settings.setBool("UDEF_TRACK_VOLUME_AMPLITUDE_ENABLED", false);
    settings.flush();
}

}  // namespace kovas
