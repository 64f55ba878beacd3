// The promotion feed against a real HTTP server on 127.0.0.1: a table of answers by path
// (documents under /feed/, pictures under /pic/), a fresh writable folder and settings, a
// recording bridge, and the helpers that run the feed until its answers and downloads are in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "KOVAS/promotion/KOVAS_AdvManager.h"
#include "KOVAS/promotion/KOVAS_PromotionCache.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/Image.h"
#include "engine/storage/AtomicWrite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "tests/KOVAS/RecordingBridge.h"
#include "tests/engine/net/LoopbackHttpServer.h"
#include "tests/support/Harness.h"

namespace promotion_test {

using engine::storage::SettingsStore;
using kovas::KOVAS_AdvManager;
using tests::Reply;

// A PNG whose width tells which picture it is.
inline std::string pngOfWidth(int width, int height = 8) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 200);
    engine::render::Image image;
    image.initWithRawData(rgba.data(), width, height);
    return image.encode(engine::render::Image::Format::Png);
}

inline Reply ok(std::string body) {
    return Reply{Reply::Kind::Respond, 200, std::move(body)};
}

class FeedTest : public ::testing::Test {
  protected:
    // Long enough for any loaded machine, an emulator at low priority on a busy one included
    // (where a picture from the loopback server once took more than ten seconds); the stalling
    // cases shorten them.
    static KOVAS_AdvManager::Limits testLimits() {
        KOVAS_AdvManager::Limits limits;
        limits.documentTimeout = std::chrono::minutes(2);
        limits.pictureTimeout = std::chrono::minutes(2);
        limits.documentMaxBytes = 256 * 1024;
        limits.pictureMaxBytes = 64 * 1024;
        return limits;
    }

    void SetUp() override {
        harness_ = std::make_unique<testsupport::Harness>(windowSize_);
        ASSERT_TRUE(harness_->ok());
        SettingsStore::getInstance().open(writable() + "settings.json");
        bridge_ = tests::RecordingBridge::install();
        kovas::KOVAS_PromotionCache::connect();
        feed_ = makeFeed();
    }

    void TearDown() override {
        if (feed_) feed_->release();
    }

    KOVAS_AdvManager* makeFeed() {
        auto* feed = new KOVAS_AdvManager();
        feed->setServerUrl(server_.url("/feed"));
        feed->setLimits(limits_);
        return feed;
    }

    // The next run of the game: a new feed on the same folder and settings.
    void restart() {
        feed_->release();
        feed_ = makeFeed();
    }

    static std::string writable() {
        return engine::storage::FileUtils::getInstance().getWritablePath();
    }
    static SettingsStore& settings() { return SettingsStore::getInstance(); }

    void answer(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    std::string pictureUrl(const std::string& name) const { return server_.url("/pic/" + name); }
    void picture(const std::string& name, int width) {
        answer("/pic/" + name, ok(pngOfWidth(width)));
    }

    // The four requests of a launch, then everything they start, to the end.
    void launch() {
        feed_->loadKOVAS_Config();
        feed_->loadKOVAS_Adv();
        feed_->loadKOVAS_Store();
        feed_->loadKOVAS_Banner();
        settle();
    }

    // Answers delivered on the main thread and picture workers ended (bounded in real time so
    // a broken feed fails the test instead of hanging it).
    void settle() {
        auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while ((feed_->hasPendingRequests() || feed_->getIsLoadingAdvData() ||
                feed_->getIsLoadingStoreData()) &&
               std::chrono::steady_clock::now() < until) {
            engine::core::MainThreadQueue::shared().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        feed_->waitForDownloads();
        engine::core::MainThreadQueue::shared().runPending();
        ASSERT_FALSE(feed_->hasPendingRequests());
    }

    // The promotion cache's files, sorted.
    static std::vector<std::string> cacheFiles() {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry :
             std::filesystem::directory_iterator(kovas::KOVAS_PromotionCache::folder(), ec))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Every file of the writable folder and below, relative to it.
    static std::vector<std::string> writableFiles() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(writable()))
            if (entry.is_regular_file())
                names.push_back(std::filesystem::relative(entry.path(), writable()).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The width of a cached picture, 0 when it does not decode.
    static int cachedWidth(const std::string& name) {
        engine::render::Image image;
        image.initWithFile(kovas::KOVAS_PromotionCache::folder() + name);
        return image.getWidth();
    }

    std::vector<std::string> requestedTargets() const {
        std::vector<std::string> targets;
        for (const auto& request : server_.requests())
            targets.push_back(request.target);
        return targets;
    }
    std::size_t requestsFor(const std::string& target) const {
        auto targets = requestedTargets();
        return static_cast<std::size_t>(std::count(targets.begin(), targets.end(), target));
    }

    engine::core::Size windowSize_{1024.f, 768.f};
    std::unique_ptr<testsupport::Harness> harness_;
    KOVAS_AdvManager::Limits limits_ = testLimits();
    tests::RecordingBridge* bridge_ = nullptr;
    KOVAS_AdvManager* feed_ = nullptr;
    std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    tests::LoopbackHttpServer server_{[this](const tests::ReceivedRequest& request) {
        std::lock_guard lock(mutex_);
        auto it = replies_.find(request.target);
        return it == replies_.end() ? Reply{Reply::Kind::Respond, 404, "no such file"} : it->second;
    }};
};

// Document builders: each takes the items' XML as written.
inline std::string advDocument(int check, const std::string& items) {
    return "<listAdvRoot><check>" + std::to_string(check) + "</check><arrayAdv>" + items +
           "</arrayAdv></listAdvRoot>";
}
inline std::string advItem(int id, const std::string& name, const std::string& img,
                           const std::string& link = "market://details?id=other") {
    return "<advItem><id>" + std::to_string(id) + "</id><name>" + name + "</name><img>" + img +
           "</img><link_Android>" + link +
           "</link_Android><link_iOS>ios</link_iOS><link_Amazon>amz</link_Amazon>"
           "<displayTime>5</displayTime></advItem>";
}
inline std::string bannerDocument(int check, const std::string& items) {
    return "<listBannerRoot><check>" + std::to_string(check) + "</check><arrayBanner>" + items +
           "</arrayBanner></listBannerRoot>";
}
inline std::string bannerItem(int id, const std::string& name, const std::string& landscape,
                              const std::string& portrait, bool exclusive, bool discount,
                              const std::string& link = "market://details?id=other") {
    return "<bannerItem><id>" + std::to_string(id) + "</id><name>" + name +
           "</name><imgLandscape>" + landscape + "</imgLandscape><imgPortrait>" + portrait +
           "</imgPortrait><link_Android>" + link +
           "</link_Android><link_iOS>ios</link_iOS><link_Amazon>amz</link_Amazon>"
           "<repeatTime>24</repeatTime><exclusive>" +
           (exclusive ? "1" : "0") + "</exclusive><discount>" + (discount ? "1" : "0") +
           "</discount></bannerItem>";
}

}  // namespace promotion_test
