// The bridge on Android: every request is one static call into the app's Java part (its main
// activity class), and the Java part's answers come back through setResponse. Missing Java
// classes or methods give the plain bridge's fallbacks. Main thread only.
#pragma once

#include <string>

#include "KOVAS/platform/KOVAS_Bridge.h"

namespace kovas::android {

class KOVAS_BridgeANDROID : public KOVAS_Bridge {
  public:
    static constexpr const char* kActivityClass = "com/varnetti/utils/BaseMainActivity";

    // `activityClass` names the Java class answering the calls; tests point it elsewhere.
    static KOVAS_BridgeANDROID* create(const char* activityClass = kActivityClass);

    // An answer of the Java part, from any thread: kind 6 with code 600 to 603 posts
    // "NOTIFY_ResponseMessage" with response 4000 to 4003 on the main thread, at its next
    // frame; everything else is ignored.
    static void setResponse(int kind, int code);

    void openURL(const std::string& link) override;
    void openStore(const std::string& link) override;
    void openSettings() override;
    void openReviewsPage() override;
    void openFacebookUrlScheme(const std::string& appLink, const std::string& webLink) override;
    void takeScreenshot(const std::uint8_t* pixels, int byteCount, int width, int height) override;
    bool isPhotoLibraryPermissionStatusDetermined(bool flag) override;
    bool hasPhotoLibraryPermission() override;
    int getConnectionStatus() override;
    std::string getCountry() override;
    int getAndroidVersion() override;
    std::string getAppVersion() override;
    std::string getBundleIdentifier() override;
    void requestAttributionData() override;
    void sendPendingAttributionData() override;
    void initTrackingAmplitude() override;
    bool getIsAmplitudeInitialized() override;
    void trackScreen(const std::string& name) override;
    void trackEvent(const std::string& category, const std::string& action,
                    const std::string& label, int value) override;

  private:
    explicit KOVAS_BridgeANDROID(const char* activityClass) : class_(activityClass) {}
    void callVoid(const char* method);

    const char* class_;
};

}  // namespace kovas::android
