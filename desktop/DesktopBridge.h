// The platform bridge of the Linux build: web links (http and https only) and store links
// (as the store's web page) open in the user's browser, a drawing handed to the gallery becomes a
// PNG in the user's pictures folder, the photo permission is always granted, and analytics stay in
// the debug log and never reach the network. Main thread only; a drawing is encoded and written
// on a thread of the bridge's own, and the page hears of a failure on a later frame.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Image.h"

#include "KOVAS/platform/KOVAS_Bridge.h"

namespace desktop {

class DesktopBridge : public kovas::KOVAS_Bridge {
  public:
    // `appVersion` is the build's version.
    static DesktopBridge* create(std::string appVersion);
    // Waits for the drawings still being written.
    ~DesktopBridge() override;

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

    // `xdg-user-dir PICTURES`, else ~/Pictures; the drawings go to its "Quintaro" folder, asked
    // once on the saving thread.
    static std::string picturesFolder();
    // The path of the last drawing saved, empty before the first; it changes on the frame after
    // the file is written.
    const std::string& getLastSavedPicture() const { return lastSaved_; }
    // Blocks until every drawing handed over is written (or has failed), and tells the page.
    void waitForSaves();

  private:
    explicit DesktopBridge(std::string appVersion) : appVersion_(std::move(appVersion)) {}

    struct Save {
        engine::render::Image drawing;
    };
    // A written drawing's path, or empty when it could not be written.
    using Saved = std::string;
    void saveLoop();
    // Main thread: takes in what the saving thread finished.
    void takeSaved();

    std::string appVersion_;
    std::string lastSaved_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Save> saves_;
    std::vector<Saved> saved_;
    bool saving_ = false;
    bool stopping_ = false;
    std::thread saver_;
    // The pictures folder's "Quintaro" folder, asked on the saving thread at the first save and
    // only ever touched there.
    std::string galleryFolder_;
    // Cleared when the bridge goes, so a finished save posted to the main thread finds no one.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool toldOpenerMissing_ = false;  // said once in the log, not at every tap
};

}  // namespace desktop
