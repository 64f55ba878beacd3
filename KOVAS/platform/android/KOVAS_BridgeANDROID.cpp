// The outbound calls of the JNI wire, method by method, and the answer path.
#include "KOVAS/platform/android/KOVAS_BridgeANDROID.h"

#include "KOVAS/platform/KOVAS_BuildSettings.h"
#include "KOVAS/platform/KOVAS_Network.h"
#include "KOVAS/platform/KOVAS_NotifyResponse.h"
#include "KOVAS/platform/android/JniCall.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/NotificationCenter.h"
#include "engine/storage/SettingsStore.h"

namespace kovas::android {

namespace {

// JNI signature of a method that takes one string and returns nothing.
constexpr const char* kString = "(Ljava/lang/String;)V";
// Four strings and an int, in the order in which trackEvent adds its arguments.
constexpr const char* kEvent =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";
// The fourth text of every event.
constexpr const char* kEventEdition = "Full";
constexpr int kPermissionAnswerKind = 6;

}  // namespace

KOVAS_BridgeANDROID* KOVAS_BridgeANDROID::create(const char* activityClass) {
    return engine::core::autoreleasedOrNull(new KOVAS_BridgeANDROID(activityClass), true);
}

void KOVAS_BridgeANDROID::setResponse(int kind, int code) {
    // Codes 600 to 603 map onto the photo permission answers 4000 to 4003: 602 becomes 4000 + 2 =
    // 4002. Other kinds and codes are dropped, so the newsletter and picture answers of the same
    // enum cannot arrive this way.
    if (kind != kPermissionAnswerKind || code < 600 || code > 603) return;
    // The Java part answers from whichever thread it likes; the notification centre and the
    // autorelease pool belong to the main thread, so the answer is made and posted there.
    engine::core::MainThreadQueue::shared().post([response = 4000 + (code - 600)] {
        engine::core::NotificationCenter::getInstance().postNotification(
            kNotifyResponseMessage, KOVAS_NotifyResponse::create(response, nullptr));
    });
}

void KOVAS_BridgeANDROID::callVoid(const char* method) {
    // The temporary lives until the end of the statement, so its local references are deleted only
    // after the Java method has returned.
    JniCall(class_, method, "()V").callVoid();
}

void KOVAS_BridgeANDROID::openURL(const std::string& link) {
    JniCall(class_, "openURL", kString).arg(link).callVoid();
}

void KOVAS_BridgeANDROID::openStore(const std::string& link) {
    // Store links are passed on unchanged, through the same Java method as web links.
    openURL(link);
}

void KOVAS_BridgeANDROID::openSettings() {
    callVoid("openSettings");
}

void KOVAS_BridgeANDROID::openReviewsPage() {
    callVoid("openReviewsPage");
}

void KOVAS_BridgeANDROID::openFacebookUrlScheme(const std::string& appLink,
                                                const std::string& webLink) {
    // Both links go over in one call; no choice between them is made on this side.
    JniCall(class_, "openFacebookUrlScheme", "(Ljava/lang/String;Ljava/lang/String;)V")
        .arg(appLink)
        .arg(webLink)
        .callVoid();
}

void KOVAS_BridgeANDROID::takeScreenshot(const std::uint8_t* pixels, int byteCount, int width,
                                         int height) {
    // Without pixels there is no picture to hand over, so Java is not called at all.
    if (!pixels || byteCount <= 0) return;
    // The signature is a byte array and two ints. The byte count is not sent separately because a
    // Java array knows its length, and as the array is a copy, the caller may reuse `pixels` once
    // this returns.
    JniCall(class_, "takeScreenshot", "([BII)V")
        .arg(pixels, byteCount)
        .arg(std::int32_t{width})
        .arg(std::int32_t{height})
        .callVoid();
}

bool KOVAS_BridgeANDROID::isPhotoLibraryPermissionStatusDetermined(bool flag) {
    // No answer counts as not determined; the same fallback makes hasPhotoLibraryPermission report
    // no permission when Java cannot be asked.
    return JniCall(class_, "isPhotoLibraryPermissionStatusDetermined", "(Z)Z")
        .arg(flag)
        .callBool()
        .value_or(false);
}

bool KOVAS_BridgeANDROID::hasPhotoLibraryPermission() {
    return JniCall(class_, "hasPhotoLibraryPermission", "()Z").callBool().value_or(false);
}

int KOVAS_BridgeANDROID::getConnectionStatus() {
    // The fallback is 1, not 0, so a failed call does not make the game believe it is offline. It
    // replaces only a missing answer: a 0 from Java still comes through as offline.
    return JniCall(class_, "startGetConnectionStatus", "()I").callInt().value_or(1);
}

std::string KOVAS_BridgeANDROID::getCountry() {
    return JniCall(class_, "startGetCountry", "()Ljava/lang/String;").callString().value_or("");
}

int KOVAS_BridgeANDROID::getAndroidVersion() {
    return JniCall(class_, "startGetAndroidVersion", "()I").callInt().value_or(0);
}

std::string KOVAS_BridgeANDROID::getAppVersion() {
    return JniCall(class_, "startGetAppVersion", "()Ljava/lang/String;")
        .callString()
        .value_or("1.0");
}

std::string KOVAS_BridgeANDROID::getBundleIdentifier() {
    return JniCall(class_, "startGetBundleID", "()Ljava/lang/String;")
        .callString()
        .value_or("com.velmora");
}

void KOVAS_BridgeANDROID::requestAttributionData() {
    // When offline the request is dropped, not queued, so the caller has to ask again later.
    if (KOVAS_Network::sharedInstance()->checkConnection()) callVoid("getAttributionData");
}

void KOVAS_BridgeANDROID::sendPendingAttributionData() {
    auto& settings = engine::storage::SettingsStore::getInstance();
    // Only the presence of the stored text is tested here; the text itself is not passed along
    // with the call.
    if (!settings.getString("UDEF_PENDING_ATTRIBUTION_DATA", "").empty())
        callVoid("startSendPendingAttributionData");
}

void KOVAS_BridgeANDROID::initTrackingAmplitude() {
    JniCall(class_, "startInitTrackingAmplitude", kString)
        .arg(std::string(build::kAnalyticsKey))
        .callVoid();
}

bool KOVAS_BridgeANDROID::getIsAmplitudeInitialized() {
    // No answer counts as not initialised, which makes trackEvent leave this service out.
    return JniCall(class_, "getIsAmplitudeInitialized", "()Z").callBool().value_or(false);
}

void KOVAS_BridgeANDROID::trackScreen(const std::string& name) {
    // Screens go to Firebase alone, so its switch is tested together with the user's consent.
    if (!trackingAllowed() || !firebaseEnabled()) return;
    JniCall(class_, "startTrackScreenFirebase", kString).arg(name).callVoid();
}

void KOVAS_BridgeANDROID::trackEvent(const std::string& category, const std::string& action,
                                     const std::string& label, int value) {
    if (!trackingAllowed()) return;
    // The edition is wrapped in std::string on purpose: a bare const char* would pick arg(bool),
    // because the built-in conversion to bool wins over the one to std::string, and the slot would
    // then hold no string.
    auto send = [&](const char* method) {
        JniCall(class_, method, kEvent)
            .arg(category)
            .arg(action)
            .arg(label)
            .arg(std::string(kEventEdition))
            .arg(std::int32_t{value})
            .callVoid();
    };
    // The two services are tested independently, so an event may reach both, one or neither. With
    // Firebase enabled and Amplitude not yet initialised, only the Firebase call is made, and the
    // event is not kept for Amplitude.
    if (getIsAmplitudeInitialized()) send("startTrackEventAmplitude");
    if (firebaseEnabled()) send("startTrackEventFirebase");
}

}  // namespace kovas::android
