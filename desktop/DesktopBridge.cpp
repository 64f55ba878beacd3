// Links through xdg-open, drawings into the pictures folder, analytics into the debug log.
#include "desktop/DesktopBridge.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "KOVAS/platform/KOVAS_BuildSettings.h"
#include "KOVAS/platform/KOVAS_NotifyResponse.h"
#include "desktop/Spawn.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/NotificationCenter.h"
#include "engine/render/Image.h"
#include "engine/storage/AtomicWrite.h"

namespace desktop {

namespace {

using engine::core::LogCode;
constexpr const char* kTag = "bridge";

// The page that handed the drawing over must not go on to say it is saved.
void tellNotSaved() {
    engine::core::NotificationCenter::getInstance().postNotification(
        kovas::kNotifyResponseMessage,
        kovas::KOVAS_NotifyResponse::create(kovas::NOTIFY_RESPONSE_PICTURE_NOT_SAVED, nullptr));
}

constexpr std::string_view kStoreLinkPrefix = "market://details?id=";

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool isWebLink(std::string_view link) {
    return startsWithNoCase(link, "http://") || startsWithNoCase(link, "https://");
}

// Cuts white space from the end, such as the newline a program prints after its answer; leading
// spaces stay.
std::string trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

}  // namespace

DesktopBridge* DesktopBridge::create(std::string appVersion) {
    return engine::core::autoreleasedOrNull(new DesktopBridge(std::move(appVersion)), true);
}

void DesktopBridge::openURL(const std::string& link) {
    // A store link opens the store's web page: the desktop has no store app to hand it to.
    if (link.starts_with(kStoreLinkPrefix)) {
        std::string app = link.substr(kStoreLinkPrefix.size());
        openURL(std::string(kovas::build::kStoreWebPage) + kovas::KOVAS_Bridge::percentEncode(app));
        return;
    }
    // Only web addresses go to the opener: a file:// path or a desktop entry could start
    // anything on the machine.
    if (!isWebLink(link)) {
        engine::core::logWarning(LogCode::PlatformRequestRefused, kTag, "not a web link: " + link);
        return;
    }
    // The link travels as one argument with no shell in between, so & or ; in it has no special
    // meaning. `started` tells that the program was launched, not that a page opened.
    const SpawnResult result = spawnDetached({"xdg-open", link});
    if (result.started) return;
    // spawnDetached answers ENOENT from its own search of PATH, before any child exists. This case
    // is logged once per bridge; other errors are logged each time.
    if (result.error == ENOENT) {
        if (!toldOpenerMissing_)
            engine::core::logWarning(
                LogCode::PlatformToolMissing, kTag,
                "links and store pages cannot open: the program xdg-open is not installed "
                "(it comes with the xdg-utils package)");
        toldOpenerMissing_ = true;
        return;
    }
    engine::core::logWarning(LogCode::PlatformRequestRefused, kTag,
                             std::string("xdg-open did not start: ") + std::strerror(result.error));
}

void DesktopBridge::openStore(const std::string& link) {
    openURL(link);
}

void DesktopBridge::openReviewsPage() {
    openURL(std::string(kovas::build::kStoreWebPage) + getBundleIdentifier());
}

void DesktopBridge::openFacebookUrlScheme(const std::string& /*appLink*/,
                                          const std::string& webLink) {
    openURL(webLink);
}

std::string DesktopBridge::getBundleIdentifier() {
    return std::string(kovas::build::kBundleId);
}

std::string DesktopBridge::picturesFolder() {
    const char* home = std::getenv("HOME");
    std::string homeFolder = home ? home : "";
    // xdg-user-dir answers the home folder itself when no pictures folder is configured.
    if (auto answer = runAndRead({"xdg-user-dir", "PICTURES"})) {
        std::string folder = trimmed(*answer);
        // An empty answer, a relative path or the home folder itself falls through to ~/Pictures,
        // so drawings do not land loose in the home folder.
        if (!folder.empty() && folder != homeFolder && folder.front() == '/') return folder;
    }
    return homeFolder + "/Pictures";
}

void DesktopBridge::takeScreenshot(const std::uint8_t* pixels, int byteCount, int width,
                                   int height) {
    // Four bytes a pixel: 1280x800 needs 4096000. The 4LL makes the product a long long, since
    // 30000x30000 would need 3600000000, more than an int holds.
    if (!pixels || width <= 0 || height <= 0 ||
        static_cast<long long>(byteCount) != 4LL * width * height) {
        engine::core::logWarning(LogCode::PlatformRequestRefused, kTag,
                                 "drawing of the wrong size for the gallery");
        tellNotSaved();
        return;
    }
    Save save;
    save.drawing.initWithRawData(pixels, width, height);
    {
        std::lock_guard lock(mutex_);
        saves_.push_back(std::move(save));
        // The thread starts with the first drawing and stays joinable until the destructor joins
        // it, so later drawings reuse it. It cannot take the drawing before this lock is released.
        if (!saver_.joinable()) saver_ = std::thread([this] { saveLoop(); });
    }
    wake_.notify_one();
}

// Runs on the saving thread, one drawing at a time in the order handed over. The mutex is held
// just to take a drawing and to leave its result, so the main thread does not wait for encoding or
// the disk.
void DesktopBridge::saveLoop() {
    for (;;) {
        Save save;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !saves_.empty(); });
            // Woken with nothing queued means stopping_ is set. Testing the queue rather than the
            // flag lets drawings still waiting be written first.
            if (saves_.empty()) return;
            save = std::move(saves_.front());
            saves_.pop_front();
            // Set under the lock that removed the drawing; otherwise waitForSaves could see an
            // empty queue and no save under way while this one is still unwritten.
            saving_ = true;
        }
        // Asking the desktop starts a program: once, here, never on a frame.
        if (galleryFolder_.empty())
            galleryFolder_ = (std::filesystem::path(picturesFolder()) / "Quintaro").string();
        // Encoding a window-sized drawing takes longer than several frames.
        std::string png = save.drawing.encode(engine::render::Image::Format::Png);
        // With an error code a failure does not throw, which on this thread would end the program;
        // it shows up as a failed write below.
        std::error_code ec;
        std::filesystem::create_directories(galleryFolder_, ec);
        // The first free number: earlier drawings, and whatever else sits at a drawing's name (a
        // link, even one to nothing), are never replaced.
        using engine::storage::NewFile;
        NewFile written = png.empty() ? NewFile::Failed : NewFile::Taken;
        std::string file;
        // With drawing-1.png and drawing-2.png present, two tries answer Taken and the third
        // writes drawing-3.png. Failed also ends the loop, and an empty PNG never enters it.
        for (int n = 1; written == NewFile::Taken; ++n) {
            file =
                (std::filesystem::path(galleryFolder_) / ("drawing-" + std::to_string(n) + ".png"))
                    .string();
            written = engine::storage::writeNewFile(file, png);
        }
        {
            std::lock_guard lock(mutex_);
            // The result is stored before saving_ is cleared, under one lock, so whoever waits on
            // idle_ finds it in saved_.
            saved_.push_back(written == NewFile::Written ? file : std::string());
            saving_ = false;
        }
        idle_.notify_all();
        // The closure holds its own share of the flag and tests it before touching `this`, which
        // may be gone by then. The flag can be a plain bool because the destructor clears it on
        // the same thread that runs the closure.
        engine::core::MainThreadQueue::shared().post([this, alive = alive_] {
            if (*alive) takeSaved();
        });
    }
}

void DesktopBridge::takeSaved() {
    std::vector<Saved> done;
    {
        std::lock_guard lock(mutex_);
        // Taken in one swap so that logging and notifying happen without the lock; a listener that
        // called takeScreenshot would otherwise lock mutex_ twice. Two saves may be taken in one
        // call, and the later posted call then finds an empty list.
        done.swap(saved_);
    }
    for (const Saved& file : done) {
        if (!file.empty()) {
            lastSaved_ = file;
            continue;
        }
        engine::core::logWarning(LogCode::FileWriteFailed, kTag,
                                 "a drawing could not be written to the pictures folder");
        tellNotSaved();
    }
}

void DesktopBridge::waitForSaves() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return saves_.empty() && !saving_; });
    }
    // Collects the results now instead of waiting for the posted calls, which will find nothing
    // left.
    takeSaved();
}

DesktopBridge::~DesktopBridge() {
    waitForSaves();
    *alive_ = false;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // The thread may still be posting its last closure after waitForSaves returns, and that reads
    // alive_. Joining here keeps the members in place until it is done; destroying a joinable
    // std::thread would also end the program.
    if (saver_.joinable()) saver_.join();
}

void DesktopBridge::trackScreen(const std::string& name) {
    engine::core::logDebug("analytics", "screen " + name);
}

void DesktopBridge::trackEvent(const std::string& category, const std::string& action,
                               const std::string& label, int value) {
    engine::core::logDebug("analytics", "event " + category + " / " + action + " / " + label +
                                            " / " + std::to_string(value));
}

}  // namespace desktop
