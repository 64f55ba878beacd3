// The platform bridge of the Linux build: web links (http and https only) and store links
// (as the store's web page) open in the user's browser, a drawing handed to the gallery becomes a
// PNG in the user's pictures folder, the photo permission is always granted, and analytics stay in
// the debug log and never reach the network. Main thread only.
#pragma once

#include <string>

#include "KOVAS/platform/KOVAS_Bridge.h"

namespace desktop {

class DesktopBridge : public kovas::KOVAS_Bridge {
  public:
    // `appVersion` is the build's version.
    static DesktopBridge* create(std::string appVersion);

    // "market://details?id=X" opens the store's web page of X; web links open as they are.
    void openURL(const std::string& link) override;
    void openStore(const std::string& link) override;
    void openReviewsPage() override;
    void openFacebookUrlScheme(const std::string& appLink, const std::string& webLink) override;
    void takeScreenshot(const std::uint8_t* pixels, int byteCount, int width, int height) override;
    std::string getAppVersion() override { return appVersion_; }
    std::string getBundleIdentifier() override;
    bool isPhotoLibraryPermissionStatusDetermined(bool) override { return true; }
    bool hasPhotoLibraryPermission() override { return true; }
    void trackScreen(const std::string& name) override;
    void trackEvent(const std::string& category, const std::string& action,
                    const std::string& label, int value) override;

    // `xdg-user-dir PICTURES`, else ~/Pictures; the drawings go to its "Quintaro" folder.
    static std::string picturesFolder();
    // The path of the last drawing saved, empty before the first.
    const std::string& getLastSavedPicture() const { return lastSaved_; }

  private:
    explicit DesktopBridge(std::string appVersion) : appVersion_(std::move(appVersion)) {}

    std::string appVersion_;
    std::string lastSaved_;
    bool toldOpenerMissing_ = false;  // said once in the log, not at every tap
};

}  // namespace desktop
