#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "desktop/DesktopBridge.h"
#include "desktop/Spawn.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using desktop::DesktopBridge;

// Stand-ins for xdg-open and xdg-user-dir first on PATH: the opener writes each argument on a
// line of its own, so a test sees exactly what a real opener would have been given.
class DesktopBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        savedHome_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        script("xdg-open", "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + bin_.file("opened") +
                               "'; done\n");
        setenv("PATH", (bin_.path() + ":" + savedPath_).c_str(), 1);
        setenv("HOME", home_.path().c_str(), 1);
        bridge_ = DesktopBridge::create("1.0.0");
        bridge_->retain();
    }
    void TearDown() override {
        bridge_->release();
        // Never through a frame: give the pool's reference back too.
        engine::core::AutoreleasePool::current().drain();
        setenv("PATH", savedPath_.c_str(), 1);
        setenv("HOME", savedHome_.c_str(), 1);
    }

    void script(const std::string& name, const std::string& body) {
        std::string path = bin_.write(name, "#!/bin/sh\n" + body);
        chmod(path.c_str(), 0755);
    }
    std::string opened() {
        desktop::waitForSpawned();
        return tests::TempFolder::read(bin_.file("opened"));
    }

    tests::TempFolder bin_, home_;
    std::string savedPath_, savedHome_;
    DesktopBridge* bridge_ = nullptr;
};

TEST_F(DesktopBridgeTest, OnlyWebLinksReachTheOpenerAsOneArgument) {
    tests::LogCapture log;
    const std::pair<std::string, bool> links[] = {
        {"https://www.velmora.example/apps?appid=x&source=main", true},
        {"HTTP://velmora.example/a b;$(touch /tmp/x)", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/share/applications/evil.desktop", false},
        {"", false},
        {"-https://x.example", false},
    };
    std::string expected;
    for (const auto& [link, opens] : links) {
        bridge_->openURL(link);
        if (opens) expected += link + "\n";
    }
    EXPECT_EQ(opened(), expected);
    EXPECT_EQ(log.count(engine::core::LogCode::PlatformRequestRefused), 5u);
}

TEST_F(DesktopBridgeTest, StoreLinksOpenTheStoresWebPage) {
    bridge_->openStore("market://details?id=com.velmora.rocketkid");
    bridge_->openStore("https://velmora.example/store");
    bridge_->openStore("market://search?q=x");
    EXPECT_EQ(opened(),
              "https://play.google.com/store/apps/details?id=com.velmora.rocketkid\n"
              "https://velmora.example/store\n");
}

TEST_F(DesktopBridgeTest, DrawingsGoToThePicturesFolderUnderUniqueNames) {
    script("xdg-user-dir", "echo '" + home_.file("Bilder") + "'\n");
    const std::uint8_t pixels[2 * 1 * 4] = {255, 0, 0, 255, 0, 0, 255, 128};
    bridge_->takeScreenshot(pixels, sizeof pixels, 2, 1);
    std::string first = bridge_->getLastSavedPicture();
    EXPECT_EQ(first, home_.file("Bilder/Quintaro/drawing-1.png"));
    bridge_->takeScreenshot(pixels, sizeof pixels, 2, 1);
    EXPECT_EQ(bridge_->getLastSavedPicture(), home_.file("Bilder/Quintaro/drawing-2.png"));

    engine::render::Image image;
    ASSERT_TRUE(image.initWithFile(first));
    ASSERT_EQ(image.getWidth(), 2);
    ASSERT_EQ(image.getHeight(), 1);
    EXPECT_EQ(std::vector<std::uint8_t>(image.getData(), image.getData() + 8),
              std::vector<std::uint8_t>(pixels, pixels + 8));
    // Written through a temporary file that is gone afterwards.
    EXPECT_FALSE(std::filesystem::exists(first + ".tmp"));
}

TEST_F(DesktopBridgeTest, PicturesFolderFallsBackToHomePictures) {
    // No configured folder: xdg-user-dir answers the home folder itself.
    script("xdg-user-dir", "echo \"$HOME\"\n");
    EXPECT_EQ(DesktopBridge::picturesFolder(), home_.path() + "/Pictures");
    script("xdg-user-dir", "exit 1\n");
    EXPECT_EQ(DesktopBridge::picturesFolder(), home_.path() + "/Pictures");
}

TEST_F(DesktopBridgeTest, ADrawingOfTheWrongSizeIsRefused) {
    tests::LogCapture log;
    script("xdg-user-dir", "echo '" + home_.file("P") + "'\n");
    const std::uint8_t pixels[4] = {};
    bridge_->takeScreenshot(pixels, 4, 2, 2);
    bridge_->takeScreenshot(nullptr, 0, 0, 0);
    EXPECT_EQ(bridge_->getLastSavedPicture(), "");
    EXPECT_EQ(log.count(engine::core::LogCode::PlatformRequestRefused), 2u);
}

TEST_F(DesktopBridgeTest, PermissionsVersionAndAnalyticsStayLocal) {
    EXPECT_TRUE(bridge_->hasPhotoLibraryPermission());
    EXPECT_TRUE(bridge_->isPhotoLibraryPermissionStatusDetermined(true));
    EXPECT_EQ(bridge_->getAppVersion(), "1.0.0");
    EXPECT_EQ(bridge_->getConnectionStatus(), 1);
    EXPECT_FALSE(bridge_->requestReview());
    // Below the first tracked Android level: analytics never start, so nothing is requested.
    EXPECT_EQ(bridge_->getAndroidVersion(), 0);
    bridge_->initTracking();
    EXPECT_FALSE(bridge_->isIdentifierRequestInFlight());
}

}  // namespace
