// The Linux platform bridge against stand-in helper programs on PATH: which links reach the
// browser opener and how, drawings in the pictures folder, and what a child process is given.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "KOVAS/platform/KOVAS_NotifyResponse.h"
#include "desktop/DesktopBridge.h"
#include "desktop/Spawn.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/NotificationCenter.h"
#include "engine/render/Image.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using desktop::DesktopBridge;

int threadCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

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
    // The links the openers were given, in sorted order: each link is its own process, and
    // two processes append in whichever order the machine runs them.
    std::string opened() {
        desktop::waitForSpawned();
        std::istringstream in(tests::TempFolder::read(bin_.file("opened")));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (const std::string& line : lines)
            out += line + "\n";
        return out;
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
    for (const auto& [link, opens] : links)
        bridge_->openURL(link);
    EXPECT_EQ(opened(),
              "HTTP://velmora.example/a b;$(touch /tmp/x)\n"
              "https://www.velmora.example/apps?appid=x&source=main\n");
    EXPECT_EQ(log.count(engine::core::LogCode::PlatformRequestRefused), 5u);
}

// Through either door: the store opener, or a plain link that happens to be a store link.
TEST_F(DesktopBridgeTest, StoreLinksOpenTheStoresWebPage) {
    tests::LogCapture log;
    bridge_->openStore("market://details?id=com.velmora.rocketkid");
    bridge_->openStore("https://velmora.example/store");
    bridge_->openStore("market://search?q=x");
    bridge_->openURL("market://details?id=com.velmora.seabed&x=1");
    EXPECT_EQ(opened(),
              "https://play.google.com/store/apps/details?id=com.velmora.rocketkid\n"
              "https://play.google.com/store/apps/details?id=com.velmora.seabed%26x%3D1\n"
              "https://velmora.example/store\n");
    EXPECT_EQ(log.count(engine::core::LogCode::PlatformRequestRefused), 1u);
}

TEST_F(DesktopBridgeTest, AMissingOpenerIsToldOnceInPlainWords) {
    tests::LogCapture log;
    tests::TempFolder empty;
    setenv("PATH", empty.path().c_str(), 1);
    bridge_->openURL("https://velmora.example/a");
    bridge_->openStore("market://details?id=com.velmora.farm");
    bridge_->openReviewsPage();
    EXPECT_EQ(log.count(engine::core::LogCode::PlatformToolMissing), 1u);
    EXPECT_EQ(log.count(engine::core::LogCode::PlatformRequestRefused), 0u);
    EXPECT_TRUE(
        log.mentions(engine::core::LogCode::PlatformToolMissing, "xdg-open is not installed"))
        << "the log names the program";
}

// The game's own descriptors stay in the game: a child sees standard input, output and error
// only. Children are reaped from the frame loop, without a waiting thread for each.
TEST_F(DesktopBridgeTest, OpenersInheritNoDescriptorAndNeedNoThread) {
    constexpr int kGameFile = 57;  // a descriptor the game holds open, without close-on-exec
    ASSERT_EQ(dup2(STDERR_FILENO, kGameFile), kGameFile);
    script("xdg-open", "ls /proc/$$/fd > '" + bin_.file("descriptors") + "'\n");
    const int threadsBefore = threadCount();
    for (int i = 0; i < 4; ++i)
        bridge_->openURL("https://velmora.example/" + std::to_string(i));
    EXPECT_EQ(threadCount(), threadsBefore);
    desktop::waitForSpawned();
    close(kGameFile);
    std::istringstream in(tests::TempFolder::read(bin_.file("descriptors")));
    std::vector<std::string> open;
    for (std::string fd; in >> fd;)
        open.push_back(fd);
    EXPECT_FALSE(open.empty());
    EXPECT_EQ(std::count(open.begin(), open.end(), std::to_string(kGameFile)), 0)
        << "the opener still holds the game's descriptor " << kGameFile;
    // Nothing is left to reap.
    desktop::reapSpawned();
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

TEST_F(DesktopBridgeTest, DrawingsGoToThePicturesFolderUnderUniqueNames) {
    script("xdg-user-dir", "echo '" + home_.file("Bilder") + "'\n");
    const std::uint8_t pixels[2 * 1 * 4] = {255, 0, 0, 255, 0, 0, 255, 128};
    bridge_->takeScreenshot(pixels, sizeof pixels, 2, 1);
    // Written on the bridge's own thread: nothing is known on the frame of the save.
    EXPECT_EQ(bridge_->getLastSavedPicture(), "");
    bridge_->waitForSaves();
    std::string first = bridge_->getLastSavedPicture();
    EXPECT_EQ(first, home_.file("Bilder/Quintaro/drawing-1.png"));
    bridge_->takeScreenshot(pixels, sizeof pixels, 2, 1);
    bridge_->waitForSaves();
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

// Links planted in the gallery folder: one at the old temporary name of the first drawing,
// pointing at a file of the player's, and one at the second drawing's name pointing at
// nothing. Neither is written through; the second drawing takes the next free name.
TEST_F(DesktopBridgeTest, DrawingsNeverWriteThroughLinksInTheGallery) {
    script("xdg-user-dir", "echo '" + home_.file("Bilder") + "'\n");
    const std::string precious = home_.write("letter.txt", "Dear grandma");
    const std::string nowhere = home_.file("made-by-the-save.png");
    std::filesystem::create_directories(home_.file("Bilder/Quintaro"));
    std::filesystem::create_symlink(precious, home_.file("Bilder/Quintaro/drawing-1.png.tmp"));
    std::filesystem::create_symlink(nowhere, home_.file("Bilder/Quintaro/drawing-2.png"));
    const std::uint8_t pixels[4] = {255, 0, 0, 255};

    bridge_->takeScreenshot(pixels, sizeof pixels, 1, 1);
    bridge_->waitForSaves();
    EXPECT_EQ(bridge_->getLastSavedPicture(), home_.file("Bilder/Quintaro/drawing-1.png"));
    bridge_->takeScreenshot(pixels, sizeof pixels, 1, 1);
    bridge_->waitForSaves();
    EXPECT_EQ(bridge_->getLastSavedPicture(), home_.file("Bilder/Quintaro/drawing-3.png"));

    EXPECT_EQ(tests::TempFolder::read(precious), "Dear grandma");
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    EXPECT_TRUE(std::filesystem::is_symlink(home_.file("Bilder/Quintaro/drawing-2.png")));
    engine::render::Image image;
    EXPECT_TRUE(image.initWithFile(home_.file("Bilder/Quintaro/drawing-3.png")));
}

// The pictures folder is asked of the desktop on the saving thread, once for every save: here
// the stand-in answers only when the test lets it, after the save has been handed over.
TEST_F(DesktopBridgeTest, ThePicturesFolderIsAskedOnceAndNeverOnTheFrame) {
    const std::string gate = bin_.file("gate");
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    script("xdg-user-dir", "echo asked >> '" + bin_.file("asked") + "'\n" +
                               "timeout 10 sh -c \"read line < '" + gate + "'\" || exit 1\n" +
                               "echo '" + home_.file("Bilder") + "'\n");
    const std::uint8_t pixels[4] = {1, 2, 3, 255};
    bridge_->takeScreenshot(pixels, 4, 1, 1);
    bridge_->takeScreenshot(pixels, 4, 1, 1);
    // Handing the drawings over did not wait for the answer: the stand-in still waits for it.
    int writer = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (writer < 0 && std::chrono::steady_clock::now() < until) {
        writer = open(gate.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer < 0) std::this_thread::yield();
    }
    ASSERT_GE(writer, 0) << "the stand-in had already been asked and given up";
    EXPECT_EQ(write(writer, "go\n", 3), 3);
    close(writer);
    bridge_->waitForSaves();
    EXPECT_EQ(bridge_->getLastSavedPicture(), home_.file("Bilder/Quintaro/drawing-2.png"));
    EXPECT_EQ(tests::TempFolder::read(bin_.file("asked")), "asked\n");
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

TEST_F(DesktopBridgeTest, ADrawingThatCannotBeSavedIsReportedToThePage) {
    tests::LogCapture log;
    int notSaved = 0;
    auto& centre = engine::core::NotificationCenter::getInstance();
    centre.addObserver(
        this,
        [&notSaved](engine::core::Ref* payload) {
            auto* response = dynamic_cast<kovas::KOVAS_NotifyResponse*>(payload);
            if (response && response->getResponse() == kovas::NOTIFY_RESPONSE_PICTURE_NOT_SAVED)
                ++notSaved;
        },
        kovas::kNotifyResponseMessage);
    // The pictures folder is a file, so no folder can be made under it.
    home_.write("Bilder", "not a folder");
    script("xdg-user-dir", "echo '" + home_.file("Bilder") + "'\n");
    const std::uint8_t pixels[4] = {1, 2, 3, 255};
    bridge_->takeScreenshot(pixels, 4, 1, 1);
    bridge_->waitForSaves();
    EXPECT_EQ(notSaved, 1);
    EXPECT_EQ(log.count(engine::core::LogCode::FileWriteFailed), 2u);  // the write, the bridge
    bridge_->takeScreenshot(pixels, 4, 2, 2);  // refused drawings are not saved either
    EXPECT_EQ(notSaved, 2);
    EXPECT_EQ(bridge_->getLastSavedPicture(), "");
    centre.removeAllObservers(this);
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
