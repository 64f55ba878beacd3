// A feed that misbehaves: failing, cut, stalling, oversized or deeply nested answers to the
// documents and to the pictures. Each leaves the lists and pictures of the last good answer in
// use and the cache holding only complete pictures under plain names.
#include "tests/KOVAS/promotion/FeedFixture.h"

#include <random>

#include <unistd.h>

#include "engine/scene/Sprite.h"
#include "tests/support/LogCapture.h"

namespace promotion_test {
namespace {

// A picture that does not compress: larger than the test cap of 64 KiB.
std::string noisyPng() {
    std::vector<std::uint8_t> rgba(200 * 200 * 4);
    std::mt19937 random(7);
    for (auto& byte : rgba)
        byte = static_cast<std::uint8_t>(random());
    engine::render::Image image;
    image.initWithRawData(rgba.data(), 200, 200);
    return image.encode(engine::render::Image::Format::Png);
}

std::string nested(std::size_t depth, const std::string& inside) {
    std::string open, close;
    for (std::size_t i = 0; i < depth; ++i) {
        open += "<d>";
        close += "</d>";
    }
    return open + inside + close;
}

class HostileFeedTest : public FeedTest {
  protected:
    // The good feed of an earlier launch: one adv picture and one banner picture in the cache.
    void SetUp() override {
        FeedTest::SetUp();
        picture("sea.png", 11);
        picture("wide.png", 40);
        answer("/feed/getAdv_xml.php",
               ok(advDocument(1, advItem(1, "sea", pictureUrl("sea.png")))));
        answer(
            "/feed/getBanner_xml.php",
            ok(bannerDocument(1, bannerItem(1, "sea", pictureUrl("wide.png"), "", false, false))));
        launch();
        feed_->startUpdateBanner();
        settle();
        ASSERT_EQ(cacheFiles(), (std::vector<std::string>{"sea.png", "sea_banner.png"}));
        storedBanners_ = *engine::storage::FileUtils::getInstance().readFile(
            writable() + KOVAS_AdvManager::kBannerListFile);
    }

    // What must hold after any hostile answer, in this run and the next.
    void expectTheGoodFeedStillInUse() {
        EXPECT_EQ(cacheFiles(), (std::vector<std::string>{"sea.png", "sea_banner.png"}));
        EXPECT_EQ(cachedWidth("sea.png"), 11);
        EXPECT_EQ(cachedWidth("sea_banner.png"), 40);
        for (const std::string& file : writableFiles())
            EXPECT_TRUE(file == "settings.json" || file == "list_adv.xml" ||
                        file == "list_banner.xml" || file.starts_with("promotion/"))
                << file;
        ASSERT_EQ(feed_->getListAdv().size(), 1u);
        engine::scene::Sprite* shown = feed_->loadCurrentAdvImage();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getContentSize().width, 11.f);
        // The banner list in use is read from the stored file, as the next run reads it.
        EXPECT_EQ(*engine::storage::FileUtils::getInstance().readFile(
                      writable() + KOVAS_AdvManager::kBannerListFile),
                  storedBanners_);
        feed_->loadBannerList();
        ASSERT_NE(feed_->getCurrentBanner(), nullptr);
        EXPECT_EQ(feed_->getCurrentBanner()->getName(), "sea");
    }

    std::string storedBanners_;
};

Reply stallingWith(std::string body) {
    return Reply{Reply::Kind::StallMidBody, 200, std::move(body)};
}

TEST_F(HostileFeedTest, BrokenDocumentsLeaveTheStoredListsAsTheyWere) {
    const std::string newer = advDocument(9, advItem(1, "star", pictureUrl("sea.png")));
    const std::string newerBanner =
        bannerDocument(9, bannerItem(2, "star", pictureUrl("wide.png"), "", false, false));
    // bannerRead: the banner answer arrived as XML, so this run reads the stored list again;
    // after a failed one no promotion pop-up is due until the next answer.
    struct Case {
        const char* what;
        Reply adv, banner;
        bool bannerRead;
    };
    const Case cases[] = {
        {"server error", Reply{Reply::Kind::Respond, 500, newer},
         Reply{Reply::Kind::Respond, 500, newerBanner}, false},
        {"cut mid-way", Reply{Reply::Kind::ResetMidBody, 200, newer.substr(0, 40)},
         Reply{Reply::Kind::ResetMidBody, 200, newerBanner.substr(0, 40)}, false},
        {"stalls after the headers", stallingWith(newer.substr(0, 40)),
         stallingWith(newerBanner.substr(0, 40)), false},
        {"a megabyte of nesting", ok(nested(150000, newer)), ok(nested(150000, newerBanner)),
         false},
        {"deep nesting under the cap", ok(nested(20000, newer)), ok(nested(20000, newerBanner)),
         true},
        {"no XML", ok(std::string("\0\x01<listAdvRoot", 14)), ok("<<<"), false},
        {"an unknown root", ok("<other><check>9</check></other>"),
         ok("<other><check>9</check></other>"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only a stalled answer waits for the timeout, kept short; every other answer has the
        // fixture's ample one, so a slow machine (an emulated ARM) reads the big ones in time.
        const bool stalls = c.adv.kind == Reply::Kind::StallMidBody;
        limits_.documentTimeout =
            stalls ? std::chrono::milliseconds(300) : testLimits().documentTimeout;
        restart();
        answer("/feed/getAdv_xml.php", c.adv);
        answer("/feed/getBanner_xml.php", c.banner);
        launch();
        EXPECT_EQ(feed_->getCurrentBanner() != nullptr, c.bannerRead);
        EXPECT_FALSE(feed_->getIsLoadingAdvData());
        EXPECT_EQ(settings().getInt("DATACHECK_FILE_ADV", 0), 1);
        EXPECT_EQ(settings().getInt("DATACHECK_FILE_BANNER", 0), 1);
        expectTheGoodFeedStillInUse();
    }
}

TEST_F(HostileFeedTest, BrokenPicturesNeverReplaceTheKeptOnes) {
    limits_.pictureTimeout = std::chrono::milliseconds(300);
    const std::string fresh = pngOfWidth(30);
    struct Case {
        const char* what;
        Reply picture;
    };
    const Case cases[] = {
        {"server error", Reply{Reply::Kind::Respond, 500, fresh}},
        {"cut mid-way", Reply{Reply::Kind::ResetMidBody, 200, fresh.substr(0, fresh.size() / 2)}},
        {"stalls after the headers", stallingWith(fresh.substr(0, fresh.size() / 2))},
        {"larger than the cap", ok(noisyPng())},
        {"no picture", ok("GIF89a and then nothing a decoder would take")},
        {"a truncated picture served whole", ok(fresh.substr(0, fresh.size() - 20))},
        {"never answers", Reply{Reply::Kind::Stall, 200, ""}},
    };
    int check = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // A newer list keeps the entries but moves their pictures to a bad address.
        ++check;
        answer("/pic/bad.png", c.picture);
        answer("/feed/getAdv_xml.php",
               ok(advDocument(check, advItem(1, "sea", pictureUrl("bad.png")))));
        launch();
        EXPECT_EQ(settings().getInt("DATACHECK_FILE_ADV", 0), check);
        // A banner whose picture is new comes from the same bad address.
        feed_->setCurrentBanner(std::make_shared<kovas::KOVAS_Banner>(
            2, "star", "star_banner.png", pictureUrl("bad.png").c_str(), "", "m", "", "", 0, false,
            false));
        feed_->startUpdateBanner();
        settle();
        EXPECT_FALSE(bridge_->existCacheFile("star_banner.png"));
        feed_->loadBannerList();
        expectTheGoodFeedStillInUse();
    }
}

// A picture declaring more than the largest promotion spot shows at the largest window (the
// banner pop-up: 3072 a side, 3072 x 1728 in all) is refused from its header, as an adv picture
// and as a banner, however few bytes it comes in; the kept pictures stay. One of exactly the
// largest size is taken.
TEST_F(HostileFeedTest, PicturesLargerThanAnySpotShowsAreRefusedFromTheirHeader) {
    limits_.pictureMaxBytes = KOVAS_AdvManager::Limits().pictureMaxBytes;
    const struct {
        const char* what;
        std::string bytes;
        int width;  // 0: refused
    } cases[] = {
        {"4096 x 4096 of one colour in 72 KB",
         tests::TempFolder::read(std::string(QUINTARO_TEST_DATA_DIR) +
                                 "/bad-pictures/promo-bomb-4096x4096.png"),
         0},
        {"a side longer than the largest banner's", pngOfWidth(3073, 4), 0},
        {"more pixels than the largest banner", pngOfWidth(2000, 2700), 0},
        {"the largest banner", pngOfWidth(3072, 1728), 3072},
    };
    int check = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        tests::LogCapture log;
        answer("/pic/big.png", ok(c.bytes));
        answer("/feed/getAdv_xml.php",
               ok(advDocument(++check, advItem(1, "sea", pictureUrl("big.png")))));
        launch();
        feed_->setCurrentBanner(std::make_shared<kovas::KOVAS_Banner>(
            2, "star", "star_banner.png", pictureUrl("big.png").c_str(), "", "m", "", "", 0, false,
            false));
        feed_->startUpdateBanner();
        settle();
        if (c.width == 0) {
            EXPECT_EQ(log.count(engine::core::LogCode::PictureTooLarge), 2u);
            EXPECT_FALSE(bridge_->existCacheFile("star_banner.png"));
            feed_->loadBannerList();
            expectTheGoodFeedStillInUse();
        } else {
            EXPECT_EQ(log.count(engine::core::LogCode::PictureTooLarge), 0u);
            EXPECT_EQ(cachedWidth("sea.png"), c.width);
            EXPECT_EQ(cachedWidth("star_banner.png"), c.width);
        }
    }
}

TEST_F(HostileFeedTest, HostileNamesWriteNothingOutsideTheCache) {
    const std::string names[] = {"../../outside",  "/tmp/absolute", "..\\\\win", "a/b",
                                 "nul&#0;../../x", "&#46;&#46;/up", ".hidden"};
    std::string items, banners;
    int id = 0;
    for (const std::string& name : names) {
        items += advItem(++id, name, pictureUrl("sea.png"));
        banners += bannerItem(id, name, pictureUrl("wide.png"), "", false, false);
    }
    answer("/feed/getAdv_xml.php",
           ok(advDocument(5, items + advItem(99, "sea", pictureUrl("sea.png")))));
    answer("/feed/getBanner_xml.php", ok(bannerDocument(5, banners)));
    answer("/feed/getDataStore_xml.php",
           ok("<listStoreDataRoot><check>5</check><arrayBanners><bannerItem><id>1</id><name>x"
              "</name><img>" +
              server_.url("/pic/..%2F..%2Fup.png") +
              "</img><link_Android>m</link_Android></bannerItem></arrayBanners>"
              "</listStoreDataRoot>"));
    launch();
    for (const auto& banner : feed_->getListBanner()) {
        feed_->setCurrentBanner(banner);
        feed_->startUpdateBanner();
        settle();
    }
    for (const std::string& file : writableFiles())
        EXPECT_TRUE(file == "settings.json" || file == "list_adv.xml" ||
                    file == "list_banner.xml" || file == feed_->storeListFile() ||
                    file.starts_with("promotion/"))
            << file;
    for (const std::string& file : cacheFiles())
        EXPECT_EQ(kovas::KOVAS_PromotionCache::safeName(file), file);
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(writable()).parent_path() / "outside.png"));
    ASSERT_EQ(feed_->getListAdv().size(), 2u);  // "sea" and the name cut at its NUL
    EXPECT_EQ(feed_->getListAdv()[1]->getName(), "sea");
    for (const auto& banner : feed_->getListBanner())
        EXPECT_EQ(kovas::KOVAS_PromotionCache::safeName(banner->getFileName()),
                  banner->getFileName());
}

// Links planted in the cache at the names its pictures are written through: the picture's
// old temporary name and the one this game's next write would take. The pictures land and
// the links' target stays as it was.
TEST_F(HostileFeedTest, LinksAtTemporaryNamesAreNeverWrittenThrough) {
    tests::TempFolder elsewhere;
    const std::string outside = elsewhere.write("outside.txt", "the player's file");
    const std::string cache = kovas::KOVAS_PromotionCache::folder();
    std::filesystem::create_symlink(outside, cache + "star.png.tmp");
    for (int number = 0; number < 4096; number += 2)
        std::filesystem::create_symlink(outside, cache + "star.png.writing-" +
                                                     std::to_string(getpid()) + "-" +
                                                     std::to_string(number) + ".tmp");
    picture("star.png", 23);
    answer("/feed/getAdv_xml.php", ok(advDocument(2, advItem(1, "star", pictureUrl("star.png")))));
    restart();
    launch();
    EXPECT_EQ(cachedWidth("star.png"), 23);
    EXPECT_EQ(tests::TempFolder::read(outside), "the player's file");
}

// Quitting gives a download from a server that never finishes up at once: with a time limit of
// ten minutes, a stop that did not reach the transfer would hold this test until it is killed.
TEST_F(FeedTest, QuittingGivesUpADownloadThatNeverEnds) {
    limits_.pictureTimeout = std::chrono::minutes(10);
    restart();
    answer("/pic/slow.png", Reply{Reply::Kind::StallMidBody, 200, pngOfWidth(30)});
    answer("/feed/getAdv_xml.php", ok(advDocument(1, advItem(1, "slow", pictureUrl("slow.png")))));
    feed_->loadKOVAS_Adv();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (requestsFor("/pic/slow.png") == 0 && std::chrono::steady_clock::now() < until) {
        engine::core::MainThreadQueue::shared().runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(requestsFor("/pic/slow.png"), 1u);

    feed_->stopDownloads();
    EXPECT_FALSE(feed_->getIsLoadingAdvData());
    EXPECT_TRUE(cacheFiles().empty());
    // A stopped feed starts no more downloads.
    feed_->loadAdvImagesAsync();
    feed_->waitForDownloads();
    EXPECT_EQ(requestsFor("/pic/slow.png"), 1u);
}

}  // namespace
}  // namespace promotion_test
