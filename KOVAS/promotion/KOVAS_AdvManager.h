// The promotion feed: the configuration, adv, catalogue and banner documents asked of the
// promotion server at launch and at every return, the three lists kept as XML files in the
// writable folder, their pictures downloaded on worker threads into the promotion cache, and
// the current promotion picture and banner handed out. Everything works offline from what the
// last good answers left. Main thread, except the picture workers, which take copies of what
// they need when they start and share only the atomic loading flags.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "KOVAS/promotion/KOVAS_Adv.h"
#include "KOVAS/promotion/KOVAS_Banner.h"
#include "KOVAS/promotion/KOVAS_PromotionCache.h"
#include "KOVAS/promotion/KOVAS_PromotionConfig.h"
#include "engine/core/Ref.h"
#include "engine/net/HttpRequestHandle.h"
#include "engine/net/HttpResponse.h"
#include "engine/render/ImageCodec.h"

namespace engine::scene {
class Sprite;
}

namespace kovas {

class KOVAS_AdvManager : public engine::core::Ref {
  public:
    using AdvList = std::vector<std::shared_ptr<KOVAS_Adv>>;
    using BannerList = std::vector<std::shared_ptr<KOVAS_Banner>>;

    // What one answer of the server may cost. An answer past its time or size fails like any
    // other failed download: the lists and pictures kept so far stay in use.
    struct Limits {
        // Each of the four documents, the whole exchange: the catalogue, the largest, is a few
        // kilobytes.
        std::chrono::milliseconds documentTimeout{15000};
        std::size_t documentMaxBytes = 256 * 1024;
        // Each picture: the largest the feed shows is a full-screen banner.
        std::chrono::milliseconds pictureTimeout{30000};
        std::size_t pictureMaxBytes = 2 * 1024 * 1024;
        // Each picture's size, read from its header before any pixel memory. The largest spot,
        // the banner pop-up, fills at most 80 % of the window along its limiting side, and the
        // largest window the game supports is 3840 x 2160 (a 4K screen, either way up): no
        // banner shows more than 3072 pixels a side or 3072 x 1728 in all (21 MB decoded).
        // Beyond that a picture costs memory and gives nothing but a smaller scale.
        engine::render::codec::PictureBounds pictureBounds{3072, 3072 * 1728};
        KOVAS_PromotionCache::Caps cacheCaps;
    };

    static constexpr const char* kAdvListFile = "list_adv.xml";
    static constexpr const char* kBannerListFile = "list_banner.xml";
    static constexpr const char* kPlaceholder = "advplaceholder.png";

    // The game's feed, made on first use and kept for the life of the process.
    static KOVAS_AdvManager* sharedInstance();
    // Puts the shared feed where the app shell, the pages, the parental gate and the bridge
    // look for it. Called once by the platform's entry.
    static void connect();

    // The game uses the shared feed; tests make their own.
    KOVAS_AdvManager();
    // Stops its picture downloads.
    ~KOVAS_AdvManager() override;

    virtual const AdvList& getListAdv() const { return listAdv; }
    virtual void setListAdv(AdvList list) { listAdv = std::move(list); }
    virtual const BannerList& getListBanner() const { return listBanner; }
    virtual void setListBanner(BannerList list) { listBanner = std::move(list); }
    virtual std::shared_ptr<KOVAS_Banner> getCurrentBanner() const { return currentBanner; }
    virtual void setCurrentBanner(std::shared_ptr<KOVAS_Banner> banner) {
        currentBanner = std::move(banner);
    }
    virtual const std::string& getStoreFilename() const { return storeFilename; }
    // The promotion cache, where the pictures are, ending in "/".
    virtual std::string getCachePath() const;
    virtual bool getIsLoadingStoreData() const { return flags_->store.load(); }
    virtual void setIsLoadingStoreData(bool value) { flags_->store = value; }
    virtual bool getIsLoadingAdvData() const { return flags_->adv.load(); }
    virtual void setIsLoadingAdvData(bool value) { flags_->adv = value; }
    virtual int getConfigCode() const { return config.configCode; }
    virtual int getConfigValue() const { return config.configValue; }
    virtual bool getConfigTrackAmplitudeEnabled() const { return config.trackAmplitudeEnabled; }
    virtual void setConfigTrackAmplitudeEnabled(bool value) {
        config.trackAmplitudeEnabled = value;
    }
    virtual bool getConfigTrackFirebaseEnabled() const { return config.trackFirebaseEnabled; }
    virtual int getConfigDebugMode() const { return config.configDebugMode; }

    // The server's base address: the one set here, else the settings' "PROMOTION_SERVER_URL",
    // else the build's; always ending in "/". Empty: no server, as when offline.
    std::string getServerUrl() const;
    void setServerUrl(std::string url) { serverUrl_ = std::move(url); }
    // This app in the promotion service: the settings' "PROMOTION_APP_ID", else the build's.
    std::string getAppId() const;
    const Limits& getLimits() const { return limits_; }
    void setLimits(const Limits& limits) { limits_ = limits; }

    void loadKOVAS_Config();
    void loadKOVAS_Adv();
    void loadKOVAS_Store();
    void loadKOVAS_Banner();
    void loadAdvList();
    void loadBannerList();

    void onHttpRequestConfigCompleted(const engine::net::HttpResponse& response);
    void onHttpRequestAdvCompleted(const engine::net::HttpResponse& response);
    void onHttpRequestBannerCompleted(const engine::net::HttpResponse& response);
    void onHttpRequestStoreCompleted(const engine::net::HttpResponse& response);

    void loadAdvImagesAsync();
    void loadBannerImageAsync();
    void loadStoreImagesAsync();
    // The current banner's picture, when it is missing, no download of it runs and the device
    // is online. Every page asks when it is created.
    void startUpdateBanner();
    bool checkAdvImagesAndSetUDEF();
    bool checkStoreImagesAndSetUDEF();
    // The next adv picture in list order, or the placeholder; null only without either.
    engine::scene::Sprite* loadCurrentAdvImage();

    // "list_store_" + the language code + ".xml".
    std::string storeListFile() const;
    // A document request has been sent and not yet answered.
    bool hasPendingRequests() const;
    // Waits until every picture download started so far has ended.
    void waitForDownloads();
    // Gives up the running picture downloads (within a second, keeping what they finished)
    // and starts no more. Called when the game quits.
    void stopDownloads();

  private:
    struct Flags {
        std::atomic<bool> adv{false}, store{false}, banner{false}, stopping{false};
    };
    // What a picture worker needs, copied when it starts.
    struct PictureJob {
        std::string folder;
        Limits limits;
        std::shared_ptr<Flags> flags;
        void fetch(const std::string& address, const std::string& fileName) const;
    };
    PictureJob pictureJob() const;
    enum class ListAnswer { Ignored, Failed, Kept, Replaced };

    bool online() const;
    std::string form(bool withAppId) const;
    void post(const char* path, const std::string& body, const char* tag,
              engine::net::HttpRequestHandle& handle,
              void (KOVAS_AdvManager::*handler)(const engine::net::HttpResponse&));
    // Stores a newer list; either way, the cache then keeps only what the stored lists name.
    ListAnswer readListAnswer(const engine::net::HttpResponse& response, const char* tag,
                              const char* root, const std::string& file, const char* versionKey);
    // The picture names the three stored lists give, every entry's, shown or not.
    std::set<std::string> namedPictures() const;
    static void replaceWorker(std::thread& slot, std::function<void()> work);

    AdvList listAdv;
    BannerList listBanner;
    std::shared_ptr<KOVAS_Banner> currentBanner;
    std::string storeFilename;
    KOVAS_PromotionConfig config;
    std::shared_ptr<Flags> flags_ = std::make_shared<Flags>();
    std::thread advThread, bannerThread, storeThread;
    engine::net::HttpRequestHandle configRequest_, advRequest_, storeRequest_, bannerRequest_;
    std::string serverUrl_;
    Limits limits_;
};

}  // namespace kovas
