// The promotion feed's requests, answers, stored lists, picture workers and checks.
#include "KOVAS/promotion/KOVAS_AdvManager.h"

#include <sstream>

#include <pugixml.hpp>

#include "KOVAS/language/KOVAS_LocalizedString.h"
#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_BuildSettings.h"
#include "KOVAS/platform/KOVAS_Network.h"
#include "KOVAS/platform/KOVAS_Services.h"
#include "KOVAS/promotion/KOVAS_PromotionCache.h"
#include "KOVAS/promotion/KOVAS_Store_Config.h"
#include "KOVAS/widgets/KOVAS_KidsControlPopUp.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/AtomicWrite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"

namespace kovas {

namespace {

using engine::core::LogCode;
using engine::net::HttpResponse;
using engine::storage::SettingsStore;

// Asks a promotion server for a configuration and three lists, keeps the lists as XML files, and
// downloads the pictures they name on worker threads. A list answer goes through readListAnswer,
// which replaces the stored file when the answer's check number is higher than the stored version;
// the handler then reloads the list or starts a picture worker. The check methods later look for
// the pictures in the cache and, on a gap, set the stored version to 0, so the next answer with a
// positive number counts as new. Atomic flags tell the main thread when a download has ended.
constexpr std::string_view kTag = "promotion";

std::string writablePath(const std::string& name) {
    return engine::storage::FileUtils::getInstance().getWritablePath() + name;
}

// load_buffer copies the text, so the document stays valid after the string is gone. Empty text
// counts as a failed parse, because it holds no document element.
bool parse(pugi::xml_document& doc, const std::string& text) {
    return static_cast<bool>(doc.load_buffer(text.data(), text.size()));
}

// A missing file and a broken one give the same false, so callers treat both as having no stored
// list.
bool parseFile(pugi::xml_document& doc, const std::string& path) {
    auto contents = engine::storage::FileUtils::getInstance().readFile(path);
    return contents && parse(doc, *contents);
}

// A missing child gives an empty string: pugixml hands back a null node, whose text reads as the
// default.
std::string text(const pugi::xml_node& item, const char* name) {
    return item.child(name).text().as_string();
}

// A list can carry the word "null" where an entry has no link, so that text counts as no link too.
bool realLink(const std::string& link) {
    return !link.empty() && link != "null";
}

// Request paths are appended directly, so "host/feed" must become "host/feed/" before
// "getAdv_xml.php" follows. An empty address stays empty, because online() reads that as having no
// server.
std::string withSlash(std::string url) {
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

void flushSettings() {
    SettingsStore::getInstance().flush();
}

}  // namespace

KOVAS_AdvManager* KOVAS_AdvManager::sharedInstance() {
    // Never released: a running worker or a page may still read what it handed out.
    static KOVAS_AdvManager* manager = new KOVAS_AdvManager();
    return manager;
}

void KOVAS_AdvManager::connect() {
    KOVAS_AdvManager* feed = sharedInstance();
    KOVAS_PromotionCache::connect();
    auto& services = KOVAS_Services::get();
    // The callbacks hold a plain pointer to the feed. That works because sharedInstance never
    // releases it; a feed with a shorter life must not be connected this way.
    services.loadKOVAS_Config = [feed] { feed->loadKOVAS_Config(); };
    services.loadKOVAS_Adv = [feed] { feed->loadKOVAS_Adv(); };
    services.loadKOVAS_Store = [feed] { feed->loadKOVAS_Store(); };
    services.loadKOVAS_Banner = [feed] { feed->loadKOVAS_Banner(); };
    services.startUpdateBanner = [feed] { feed->startUpdateBanner(); };
    services.checkStoreImagesAndSetUDEF = [feed] { feed->checkStoreImagesAndSetUDEF(); };
    services.getConfigTrackAmplitudeEnabled = [feed] {
        return feed->getConfigTrackAmplitudeEnabled();
    };
    services.getConfigTrackFirebaseEnabled = [feed] {
        return feed->getConfigTrackFirebaseEnabled();
    };
    services.setConfigTrackAmplitudeEnabled = [feed](bool on) {
        feed->setConfigTrackAmplitudeEnabled(on);
    };
    // The gate gets a function instead of the two numbers, so it reads the values in force when it
    // asks, including those of a configuration answer that came after this call.
    KOVAS_KidsControlPopUp::setPromotionConfigSource([feed] {
        return KOVAS_KidsControlPopUp::PromotionConfig{feed->getConfigCode(),
                                                       feed->getConfigValue()};
    });
}

KOVAS_AdvManager::KOVAS_AdvManager() = default;

// The workers must be joined before the thread members go away: destroying a std::thread that is
// still joinable ends the process.
KOVAS_AdvManager::~KOVAS_AdvManager() {
    stopDownloads();
}

std::string KOVAS_AdvManager::getCachePath() const {
    return KOVAS_PromotionCache::folder();
}

std::string KOVAS_AdvManager::getServerUrl() const {
    if (!serverUrl_.empty()) return withSlash(serverUrl_);
    std::string fromSettings = SettingsStore::getInstance().getString("PROMOTION_SERVER_URL", "");
    if (!fromSettings.empty()) return withSlash(fromSettings);
    return withSlash(std::string(build::kPromotionServerUrl));
}

std::string KOVAS_AdvManager::getAppId() const {
    std::string fromSettings = SettingsStore::getInstance().getString("PROMOTION_APP_ID", "");
    return fromSettings.empty() ? std::string(build::kPromotionAppId) : fromSettings;
}

std::string KOVAS_AdvManager::storeListFile() const {
    // The code names a file, so only a plain one is used.
    std::string code = KOVAS_LocalizedString("codicelingua", "");
    // An empty code, one that safeName turns into nothing, or one longer than 8 characters falls
    // back to "en", which gives "list_store_en.xml".
    if (KOVAS_PromotionCache::safeName(code).empty() || code.size() > 8) code = "en";
    return "list_store_" + code + ".xml";
}

// The address is tested first, so without a server the connection is not checked at all.
bool KOVAS_AdvManager::online() const {
    return !getServerUrl().empty() && KOVAS_Network::sharedInstance()->checkConnection();
}

// --- Requests -------------------------------------------------------------------------------

void KOVAS_AdvManager::post(const char* path, const std::string& body, const char* tag,
                            engine::net::HttpRequestHandle& handle,
                            void (KOVAS_AdvManager::*handler)(const HttpResponse&)) {
    engine::net::HttpRequest request;
    request.method = engine::net::HttpRequest::Method::Post;
    request.url = getServerUrl() + path;
    request.body = body;
    // The tag comes back with the response, where the handlers compare it with their own and
    // ignore an answer that belongs to another request.
    request.tag = tag;
    request.timeout = limits_.documentTimeout;
    request.maxResponseBytes = limits_.documentMaxBytes;
    // The handle is a member: a feed that goes away drops its answers.
    handle = engine::net::HttpClient::getInstance().send(
        std::move(request),
        [this, handler](const HttpResponse& response) { (this->*handler)(response); });
}

// The form every request sends, built as is: the server reads it unencoded.
std::string KOVAS_AdvManager::form(bool withAppId) const {
    // With the language "en" and the app id "abc" this gives "lang=en&appId=abc&platform=android";
    // the adv and store requests leave out the appId part.
    std::string body = "lang=" + KOVAS_LocalizedString("codicelingua", "");
    if (withAppId) body += "&appId=" + getAppId();
    return body + "&platform=android";
}

void KOVAS_AdvManager::loadKOVAS_Config() {
    if (!online()) return;
    post("getConfig_xml.php", form(true), "getConfig", configRequest_,
         &KOVAS_AdvManager::onHttpRequestConfigCompleted);
}

void KOVAS_AdvManager::loadKOVAS_Adv() {
    // Reads the stored list before the early return, so the promotions kept from earlier are there
    // when the device is offline.
    loadAdvList();
    if (!online() || getIsLoadingAdvData()) return;
    // Set before sending, so a second call is turned away while the first runs. The flag stays on
    // through the picture download too: the answer handler clears it when there is nothing to
    // fetch, otherwise the worker does at its end.
    setIsLoadingAdvData(true);
    post("getAdv_xml.php", form(false), "getAdv", advRequest_,
         &KOVAS_AdvManager::onHttpRequestAdvCompleted);
}

void KOVAS_AdvManager::loadKOVAS_Store() {
    // While offline nothing is read into memory here, unlike the adv and banner lists: the
    // catalogue is parsed from its file at each use.
    if (!online() || getIsLoadingStoreData()) return;
    setIsLoadingStoreData(true);
    post("getDataStore_xml.php", form(false), "getStore", storeRequest_,
         &KOVAS_AdvManager::onHttpRequestStoreCompleted);
}

void KOVAS_AdvManager::loadKOVAS_Banner() {
    // Online, the list is read once the answer has been handled, so a replaced file is not read
    // twice.
    if (!online()) {
        loadBannerList();
        return;
    }
    post("getBanner_xml.php", form(true), "getBanner", bannerRequest_,
         &KOVAS_AdvManager::onHttpRequestBannerCompleted);
}

// --- Answers --------------------------------------------------------------------------------

void KOVAS_AdvManager::onHttpRequestConfigCompleted(const HttpResponse& response) {
    if (!response.succeeded || response.tag != "getConfig") return;
    pugi::xml_document doc;
    if (!parse(doc, response.body)) {
        engine::core::logWarning(LogCode::XmlParseFailed, kTag,
                                 "the configuration answer is no XML; nothing changes");
        return;
    }
    config.apply(doc.child("listConfigRoot"));
}

// Sorts an answer into four cases: Ignored for another request's tag, Failed when the transfer,
// the parse or the write fails, Kept when the stored list is at least as new, and Replaced when
// the file was rewritten. The new version number is not flushed here; the handlers do that in
// their Replaced branch, together with the settings they reset.
KOVAS_AdvManager::ListAnswer KOVAS_AdvManager::readListAnswer(const HttpResponse& response,
                                                              const char* tag, const char* root,
                                                              const std::string& file,
                                                              const char* versionKey) {
    if (response.tag != tag) return ListAnswer::Ignored;
    if (!response.succeeded) return ListAnswer::Failed;
    pugi::xml_document doc;
    if (!parse(doc, response.body)) {
        engine::core::logWarning(
            LogCode::XmlParseFailed, kTag,
            std::string("the answer to ") + tag + " is no XML; the stored list stays");
        return ListAnswer::Failed;
    }
    auto& settings = SettingsStore::getInstance();
    // A document without a check number reads as 0 and so cannot replace a list whose stored
    // version is 0 or more.
    const int check = doc.child(root).child("check").text().as_int(0);
    ListAnswer answer = ListAnswer::Kept;
    // With version 7 stored, an answer with 7 is kept and one with 8 replaces the file. After a
    // failed picture check the stored version is 0, so the same 7 is taken again and its pictures
    // are fetched again.
    if (check > settings.getInt(versionKey, 0)) {
        std::ostringstream out;
        doc.save(out, "\t");
        // A list that cannot be stored keeps its old version, so the next answer tries again.
        if (!engine::storage::atomicWrite(writablePath(file), out.str())) return ListAnswer::Failed;
        // Recorded after the write has succeeded. In the other order, a failed write would leave
        // the new number beside the old file, and the same answer would then be kept instead of
        // stored.
        settings.setInt(versionKey, check);
        answer = ListAnswer::Replaced;
    }
    // After a kept list too: pictures of lists an earlier version of the game never let go.
    KOVAS_PromotionCache::keepOnly(namedPictures());
    return answer;
}

// Reads the files, not listAdv and listBanner, because those have already been filtered by link,
// app and exclusivity. A file that cannot be read adds no names.
std::set<std::string> KOVAS_AdvManager::namedPictures() const {
    std::set<std::string> names;
    pugi::xml_document adv, banners;
    if (parseFile(adv, writablePath(kAdvListFile)))
        for (const pugi::xpath_node& found : adv.select_nodes("listAdvRoot/arrayAdv/advItem"))
            names.insert(KOVAS_PromotionCache::advFileName(text(found.node(), "name"),
                                                           text(found.node(), "img")));
    if (parseFile(banners, writablePath(kBannerListFile)))
        for (const pugi::xpath_node& found :
             banners.select_nodes("listBannerRoot/arrayBanner/bannerItem")) {
            // Either window shape: the window may turn before the next list.
            const std::string name = text(found.node(), "name");
            for (const char* picture : {"imgLandscape", "imgPortrait"})
                names.insert(
                    KOVAS_PromotionCache::bannerFileName(name, text(found.node(), picture)));
        }
    // The catalogue is the one for the current language, so pictures named by another language's
    // file alone are not in the set.
    KOVAS_Store_Config catalogue(getAppId());
    if (catalogue.deserialize(writablePath(storeListFile())))
        for (const KOVAS_Store_Config::Item* item : catalogue.getPictureItems())
            names.insert(KOVAS_PromotionCache::catalogueFileName(item->getDataImageUrl()));
    return names;
}

void KOVAS_AdvManager::onHttpRequestAdvCompleted(const HttpResponse& response) {
    auto& settings = SettingsStore::getInstance();
    switch (readListAnswer(response, "getAdv", "listAdvRoot", kAdvListFile, "DATACHECK_FILE_ADV")) {
        case ListAnswer::Ignored:
            return;
        case ListAnswer::Failed:
            setIsLoadingAdvData(false);
            return;
        case ListAnswer::Replaced:
            // A new list makes the old results void: its pictures are not confirmed yet, and the
            // position counted entries of the old list.
            settings.setBool("ADV_IMAGES_DOWNLOADED", false);
            settings.setInt("POS_NEXT_ADV", 0);
            flushSettings();
            // Must come before the fall through, because loadAdvImagesAsync copies listAdv and
            // would otherwise fetch the pictures of the old list.
            loadAdvList();
            [[fallthrough]];
        case ListAnswer::Kept:
            // Fetched again after every answer until a check has once found them all.
            if (!settings.getBool("ADV_IMAGES_DOWNLOADED", false))
                loadAdvImagesAsync();
            else
                setIsLoadingAdvData(false);
            return;
    }
}

void KOVAS_AdvManager::onHttpRequestBannerCompleted(const HttpResponse& response) {
    auto& settings = SettingsStore::getInstance();
    switch (readListAnswer(response, "getBanner", "listBannerRoot", kBannerListFile,
                           "DATACHECK_FILE_BANNER")) {
        case ListAnswer::Ignored:
        case ListAnswer::Failed:
            return;
        case ListAnswer::Replaced:
            // The clicked and shown marks belong to the banners of the old list, so a new list
            // starts without them.
            settings.setBool("BANNER_CLICKED", false);
            settings.setBool("BANNER_SHOWED", false);
            flushSettings();
            [[fallthrough]];
        case ListAnswer::Kept:
            loadBannerList();
            return;
    }
}

void KOVAS_AdvManager::onHttpRequestStoreCompleted(const HttpResponse& response) {
    switch (readListAnswer(response, "getStore", "listStoreDataRoot", storeListFile(),
                           "DATACHECK_FILE_STORE")) {
        case ListAnswer::Ignored:
            return;
        case ListAnswer::Replaced:
            flushSettings();
            // The download clears the loading flag when it ends.
            loadStoreImagesAsync();
            return;
        case ListAnswer::Failed:
        case ListAnswer::Kept:
            // No worker runs in these two cases, so the flag set by loadKOVAS_Store has to be
            // cleared here, or later requests would be turned away.
            setIsLoadingStoreData(false);
            return;
    }
}

// --- Stored lists ---------------------------------------------------------------------------

void KOVAS_AdvManager::loadAdvList() {
    // Cleared before reading, so a missing or broken file leaves an empty list. A worker that
    // still goes through the old entries keeps them alive through its own shared pointers.
    listAdv.clear();
    pugi::xml_document doc;
    if (!parseFile(doc, writablePath(kAdvListFile))) return;
    const std::string own = getAppId();
    for (const pugi::xpath_node& found : doc.select_nodes("listAdvRoot/arrayAdv/advItem")) {
        pugi::xml_node item = found.node();
        const std::string name = text(item, "name"), image = text(item, "img");
        const std::string fileName = KOVAS_PromotionCache::advFileName(name, image);
        auto adv = std::make_shared<KOVAS_Adv>(
            item.child("id").text().as_int(0), name.c_str(), fileName.c_str(), image.c_str(),
            text(item, "link_Android").c_str(), text(item, "link_iOS").c_str(),
            text(item, "link_Amazon").c_str(), item.child("displayTime").text().as_int(0));
        // An entry needs a picture name and a real Android link, and the app does not promote
        // itself.
        if (!fileName.empty() && realLink(adv->getLinkAndroid()) && name != own)
            listAdv.push_back(std::move(adv));
    }
}

void KOVAS_AdvManager::loadBannerList() {
    listBanner.clear();
    pugi::xml_document doc;
    if (!parseFile(doc, writablePath(kBannerListFile))) return;
    const std::string own = getAppId();
    const auto window = engine::scene::Director::getInstance().getWinSize();
    // A square window is not wide, so it takes the portrait picture.
    const bool wide = window.width > window.height;
    for (const pugi::xpath_node& found :
         doc.select_nodes("listBannerRoot/arrayBanner/bannerItem")) {
        pugi::xml_node item = found.node();
        const std::string name = text(item, "name");
        const std::string landscape = text(item, "imgLandscape"),
                          portrait = text(item, "imgPortrait");
        const std::string fileName =
            KOVAS_PromotionCache::bannerFileName(name, wide ? landscape : portrait);
        const bool exclusive = item.child("exclusive").text().as_int(0) != 0;
        const bool discount = item.child("discount").text().as_int(0) != 0;
        auto banner = std::make_shared<KOVAS_Banner>(
            item.child("id").text().as_int(0), name.c_str(), fileName.c_str(), landscape.c_str(),
            portrait.c_str(), text(item, "link_Android").c_str(), text(item, "link_iOS").c_str(),
            text(item, "link_Amazon").c_str(), item.child("repeatTime").text().as_int(0), exclusive,
            discount);
        if (!realLink(banner->getLinkAndroid())) continue;
        // Another app's banner shows unless it is exclusive to its own app; this app's own
        // banner shows only as an exclusive offer without a discount.
        const bool keep = name == own ? exclusive && !discount : !exclusive;
        if (keep) listBanner.push_back(std::move(banner));
    }
    // The first banner kept becomes the current one. When none is kept, the current banner stays
    // as it was.
    if (!listBanner.empty()) currentBanner = listBanner.front();
}

// --- Pictures -------------------------------------------------------------------------------

void KOVAS_AdvManager::replaceWorker(std::thread& slot, std::function<void()> work) {
    // The worker before has cleared its flag, which is what let this one start, so it is at
    // its very end and the join is immediate.
    if (slot.joinable()) slot.join();
    slot = std::thread(std::move(work));
}

// The job shares ownership of the flags, while the folder and limits are copies, so a later
// setLimits does not affect a download that is already running.
KOVAS_AdvManager::PictureJob KOVAS_AdvManager::pictureJob() const {
    return PictureJob{KOVAS_PromotionCache::folder(), limits_, flags_};
}

// Worker threads: everything comes from the job, taken on the main thread when it started.
void KOVAS_AdvManager::PictureJob::fetch(const std::string& address,
                                         const std::string& fileName) const {
    // Tested before each picture, so once stopping is set a worker passes quickly over its
    // remaining entries and still reaches the line that clears its loading flag.
    if (fileName.empty() || flags->stopping.load()) return;
    // The stop flag is handed to the download as well, so that a transfer already under way can
    // see it.
    engine::render::Image picture =
        KOVAS_Network::loadImageFromURL(address, limits.pictureTimeout, limits.pictureMaxBytes,
                                        limits.pictureBounds, &flags->stopping);
    // An empty image is a failed download. It is skipped without a report, and the check methods
    // notice the gap later.
    if (!picture.isEmpty())
        KOVAS_PromotionCache::storePicture(picture, folder, fileName, limits.cacheCaps);
}

void KOVAS_AdvManager::loadAdvImagesAsync() {
    setIsLoadingAdvData(true);
    // Copies the list of shared pointers, because the main thread may clear or replace listAdv
    // while the worker runs.
    replaceWorker(advThread, [entries = listAdv, job = pictureJob()] {
        for (const auto& adv : entries)
            job.fetch(adv->getLinkImage(), adv->getFileName());
        // Has to be the last step: once the flag is false, the main thread may check the cache or
        // start the next worker, which joins this one.
        job.flags->adv = false;
    });
}

void KOVAS_AdvManager::loadBannerImageAsync() {
    if (!currentBanner) return;
    const auto window = engine::scene::Director::getInstance().getWinSize();
    const std::string address = window.width > window.height
                                    ? currentBanner->getLinkImageLandscape()
                                    : currentBanner->getLinkImagePortrait();
    // Set on the main thread before the worker exists, so a startUpdateBanner call right
    // afterwards already sees the download as running.
    flags_->banner = true;
    replaceWorker(bannerThread,
                  [address, fileName = currentBanner->getFileName(), job = pictureJob()] {
                      job.fetch(address, fileName);
                      job.flags->banner = false;
                  });
}

void KOVAS_AdvManager::loadStoreImagesAsync() {
    auto& settings = SettingsStore::getInstance();
    // Reset and flushed before the download starts, so if the game ends halfway, the next run does
    // not take the picture set for complete.
    settings.setBool("STORE_IMAGES_DOWNLOADED", false);
    flushSettings();
    storeFilename = writablePath(storeListFile());
    setIsLoadingStoreData(true);
    // The path and the app id are worked out here on the main thread, so the worker does not touch
    // the settings or the language table.
    replaceWorker(storeThread, [path = storeFilename, own = getAppId(), job = pictureJob()] {
        KOVAS_Store_Config catalogue(own);
        if (catalogue.deserialize(path))
            for (const KOVAS_Store_Config::Item* item : catalogue.getPictureItems())
                job.fetch(item->getDataImageUrl(),
                          KOVAS_PromotionCache::catalogueFileName(item->getDataImageUrl()));
        job.flags->store = false;
    });
}

void KOVAS_AdvManager::startUpdateBanner() {
    // A running download of it is not started twice: two writers of one file would race.
    if (!currentBanner || flags_->banner.load()) return;
    // Asked before the connection is checked, so a banner that is already cached costs no network
    // work.
    if (KOVAS_Bridge::sharedBridge()->existCacheFile(currentBanner->getFileName())) return;
    if (KOVAS_Network::sharedInstance()->checkConnection()) loadBannerImageAsync();
}

// Covers the four document requests; picture downloads are followed through the loading flags
// instead.
bool KOVAS_AdvManager::hasPendingRequests() const {
    return configRequest_.isPending() || advRequest_.isPending() || storeRequest_.isPending() ||
           bannerRequest_.isPending();
}

void KOVAS_AdvManager::stopDownloads() {
    // Must be set before waiting, otherwise the join would last until the workers had gone through
    // their whole lists. Nothing sets it back, so workers started later fetch nothing.
    flags_->stopping = true;
    waitForDownloads();
}

void KOVAS_AdvManager::waitForDownloads() {
    for (std::thread* worker : {&advThread, &bannerThread, &storeThread})
        if (worker->joinable()) worker->join();
}

// --- Checks ---------------------------------------------------------------------------------

bool KOVAS_AdvManager::checkAdvImagesAndSetUDEF() {
    // While a download runs, missing pictures are expected. Checking now would reset the version
    // for no reason.
    if (getIsLoadingAdvData()) return false;
    auto& settings = SettingsStore::getInstance();
    if (listAdv.empty()) {
        // Version 0 lets the next answer with a positive check number replace the file, even if
        // the server's list has not changed.
        settings.setInt("DATACHECK_FILE_ADV", 0);
        flushSettings();
        return false;
    }
    // Once a full check has passed, the files are not looked up again until a new list resets this
    // setting.
    if (settings.getBool("ADV_IMAGES_DOWNLOADED", false)) return true;
    if (settings.getInt("DATACHECK_FILE_ADV", 0) == 0) return false;
    KOVAS_Bridge* bridge = KOVAS_Bridge::sharedBridge();
    for (const auto& adv : listAdv) {
        if (!bridge->existCacheFile(adv->getFileName())) {
            settings.setInt("DATACHECK_FILE_ADV", 0);
            flushSettings();
            return false;
        }
    }
    settings.setBool("ADV_IMAGES_DOWNLOADED", true);
    flushSettings();
    return true;
}

bool KOVAS_AdvManager::checkStoreImagesAndSetUDEF() {
    auto& settings = SettingsStore::getInstance();
    // Version 0 means that no list was stored or that an earlier check failed; either way there is
    // nothing to confirm until the next answer.
    if (getIsLoadingStoreData() || settings.getInt("DATACHECK_FILE_STORE", 0) == 0) return false;
    auto fail = [&settings] {
        settings.setInt("DATACHECK_FILE_STORE", 0);
        flushSettings();
        return false;
    };
    KOVAS_Bridge* bridge = KOVAS_Bridge::sharedBridge();
    const std::string file = storeListFile();
    // The name depends on the language, so after a language change the file may be missing. The
    // version then goes to 0 and the next answer can store the list for the new language.
    if (!bridge->existFile(file)) return fail();
    if (settings.getBool("STORE_IMAGES_DOWNLOADED", false)) return true;

    KOVAS_Store_Config catalogue(getAppId());
    // A catalogue without sections or without banners counts as incomplete, just like one that
    // cannot be read.
    if (!catalogue.deserialize(writablePath(file)) || catalogue.getSections().empty() ||
        catalogue.getBanners().empty())
        return fail();
    for (const KOVAS_Store_Config::Item* item : catalogue.getPictureItems())
        if (!bridge->existCacheFile(
                KOVAS_PromotionCache::catalogueFileName(item->getDataImageUrl())))
            return fail();
    settings.setBool("STORE_IMAGES_DOWNLOADED", true);
    flushSettings();
    return true;
}

engine::scene::Sprite* KOVAS_AdvManager::loadCurrentAdvImage() {
    auto& settings = SettingsStore::getInstance();
    engine::render::Image picture;
    std::string file;
    if (checkAdvImagesAndSetUDEF()) {
        const int count = static_cast<int>(listAdv.size());
        // A true check means that listAdv is not empty, so count is at least 1 and the remainder
        // is defined. With 3 entries the stored position runs 1, 2, 3; then 3 % 3 gives 0 and the
        // round starts again.
        int index = settings.getInt("POS_NEXT_ADV", 0) % count;
        // The remainder of a negative number is negative in C++: a stored -1 with 3 entries gives
        // -1, which becomes 0 here.
        if (index < 0 || index >= count) index = 0;
        file = getCachePath() + listAdv[static_cast<std::size_t>(index)]->getFileName();
        // Moved on before the picture is loaded, so a picture that fails to load does not hold up
        // the entries after it.
        settings.setInt("POS_NEXT_ADV", index + 1);
        flushSettings();
        picture.initWithFile(file);
    }
    if (picture.isEmpty()) {
        // A kept picture that no longer loads makes the next answer fetch the list again.
        if (!file.empty()) {
            // file is set only when a promotion was chosen, so an ordinary fall to the placeholder
            // leaves the version alone. The downloaded mark stays true here; the Replaced branch
            // of the next answer clears it.
            settings.setInt("DATACHECK_FILE_ADV", 0);
            flushSettings();
        }
        file = engine::storage::FileUtils::getInstance().fullPathForFilename(kPlaceholder);
        if (file.empty() || !picture.initWithFile(file)) return nullptr;
    }
    engine::render::Texture2D* texture = engine::render::Texture2D::createWithImage(picture, file);
    return texture ? engine::scene::Sprite::createWithTexture(texture) : nullptr;
}

}  // namespace kovas
