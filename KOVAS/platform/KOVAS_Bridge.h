// The one door between the game and the device: links, store pages, the gallery, permissions,
// facts about the app and the device, file checks and analytics. This base answers every
// request with the fallback the game relies on when the platform cannot help; each platform
// installs its own subclass. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/net/HttpRequestHandle.h"

namespace engine::net {
struct HttpResponse;
}

namespace kovas {

class KOVAS_Bridge : public engine::core::Ref {
  public:
    // The installed bridge; a plain one (fallbacks only) when no platform installed its own.
    static KOVAS_Bridge* sharedBridge();
    // The platform's start-up (and tests) put their bridge in place; it is retained.
    static void setSharedBridge(KOVAS_Bridge* bridge);

    static KOVAS_Bridge* create();

    virtual void openURL(const std::string& link);
    virtual void openStore(const std::string& link);
    virtual void openSettings();
    virtual bool requestReview();
    virtual void openReviewsPage();
    virtual void openFacebookUrlScheme(const std::string& appLink, const std::string& webLink);
    // Straight RGBA bytes, top row first, `byteCount` of them.
    virtual void takeScreenshot(const std::uint8_t* pixels, int byteCount, int width, int height);
    virtual void requestAttributionData();
    // 0 means offline.
    virtual int getConnectionStatus();
    virtual std::string getCountry();
    virtual int getAndroidVersion();
    virtual std::string getAppVersion();
    virtual std::string getBundleIdentifier();
    virtual bool isPhotoLibraryPermissionStatusDetermined(bool flag);
    virtual bool hasPhotoLibraryPermission();
    virtual bool existFile(const std::string& name);
    // The promotion feed's picture cache holds a readable picture of that name; false while no
    // feed has been made.
    virtual bool existCacheFile(const std::string& name);
    virtual bool existBundleFile(const std::string& name);
    virtual void trackScreen(const std::string& name);
    virtual void trackEvent(const std::string& category, const std::string& action,
                            const std::string& label, int value);
    virtual void initTrackingAmplitude();
    virtual void sendPendingAttributionData();
    virtual void impactFeedBack(int style);
    virtual bool getIsAmplitudeInitialized();

    // Run when the configuration feed has been read: starts analytics for this install,
    // asking the identifier service for a user identifier first when the feed says so.
    void initTracking();
    bool isIdentifierRequestInFlight() const { return identifierRequestInFlight_; }
    // Scheme and host of the identifier service; the build's setting unless a test moves it.
    void setIdentifierServiceUrl(std::string url) { identifierServiceUrl_ = std::move(url); }

    // Every byte but the unreserved characters as %XX, so no value can end its field early or
    // add fields of its own ("&", "=", "+", "%" and the rest).
    static std::string percentEncode(std::string_view value);
    // The maker's web page, told which app sent the visitor and from where ("main" for the
    // main page's logo, "cfg" for the information panel).
    std::string makerSiteLink(std::string_view source);
    // The form body of the identifier request, every value percent-encoded.
    static std::string identifierRequestBody(const std::string& country,
                                             const std::string& previousId);

  protected:
    KOVAS_Bridge();

    // The checks every analytics call starts with: the user allows it and the feed enables
    // at least one service.
    static bool trackingAllowed();
    static bool amplitudeEnabled();
    static bool firebaseEnabled();

  private:
    void onIdentifierAnswer(const engine::net::HttpResponse& response);

    bool identifierRequestInFlight_ = false;
    std::string identifierServiceUrl_;
    engine::net::HttpRequestHandle identifierRequest_;
};

}  // namespace kovas
