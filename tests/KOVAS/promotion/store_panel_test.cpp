// The more-games catalogue on a real page: the shipped or the downloaded catalogue (fetched by
// the real feed from a server on 127.0.0.1), the carousel's steps on the manual clock, drags and
// swipes both ways, the gate before an app's page, closing and Back, and entries whose picture
// is missing. Screenshots go to test-output/panels/.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "KOVAS/catalogue/KOVAS_Store_Entry.h"
#include "KOVAS/catalogue/KOVAS_Store_GridScrollViewLayer.h"
#include "KOVAS/catalogue/KOVAS_Store_LoopScroll.h"
#include "KOVAS/catalogue/KOVAS_Store_Panel.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "KOVAS/widgets/KOVAS_KidsControlPopUp.h"
#include "KOVAS/widgets/KOVAS_LabelTTF.h"
#include "KOVAS/widgets/KOVAS_MessageBox.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/KOVAS/promotion/FeedFixture.h"
#include "tests/KOVAS/widgets/TestPage.h"
#include "tests/support/LogCapture.h"

namespace promotion_test {
namespace {

using engine::core::Vec2;
using kovas::KOVAS_KidsControlButton2;
using kovas::KOVAS_KidsControlPopUp;
using kovas::KOVAS_Store_Config;
using kovas::KOVAS_Store_LoopScroll;
using kovas::KOVAS_Store_Panel;

// Manual-clock seconds run after a panel or gate is added and after it is told to close. The first
// lets the slide in finish before a tap is aimed at a node. After the second, the tests expect the
// panel to be gone from the page.
constexpr float kDropIn = 1.05f;
constexpr float kDropOut = 0.35f;

// The cast is unchecked, so pass only nodes whose user data is null or a catalogue Item. Null
// gives an empty name, but the node itself must exist.
std::string entryName(const engine::scene::Node* button) {
    const auto* item = static_cast<const KOVAS_Store_Config::Item*>(button->getUserData());
    return item ? item->getDataName() : "";
}

// The bounding box is in the parent's space, so it is the parent that converts its middle to world
// space. The node must therefore have a parent. Using the box rather than the position makes the
// result independent of the anchor point.
Vec2 worldCentre(const engine::scene::Node* node) {
    const auto box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
}

// Builds one banner or icon entry of the feed's XML. The texts are pasted in unescaped, so they
// must not contain markup characters. The link ends in the entry's name, which lets a test tell
// from a recorded bridge call which entry was opened.
std::string catalogueItem(const char* element, const char* titleElement, const std::string& name,
                          const std::string& img, bool isLink, const std::string& title) {
    return std::string("<") + element + "><id>1</id><name>" + name + "</name><img>" + img +
           "</img><link_Android>https://example.com/" + name + "</link_Android><isLink>" +
           (isLink ? "1" : "0") + "</isLink><" + titleElement + ">" + title + "</" + titleElement +
           "></" + element + ">";
}

// A built asset's bytes, served as a downloaded picture so the cached catalogue looks real.
std::string assetBytes(const std::string& name) {
    // A file that cannot be read gives an empty string instead of dereferencing an empty result.
    auto bytes = engine::storage::FileUtils::getInstance().readFile(name);
    return bytes ? *bytes : std::string();
}

// Adds a page to the feed fixture, for the panel to be opened on. Apart from the pointer
// openPanel() returns, panel and gate are looked up by tag each time, so a lookup after closing
// gives null rather than a stale pointer.
class StoreTest : public FeedTest {
  protected:
    // A small 16:10 window keeps the many seconds of carousel time quick to draw.
    StoreTest() {
        // The picture cap rises from the 64 KiB of the other feed tests to 2 MiB, because
        // downloadCatalogue() serves shipped artwork instead of tiny generated pictures. Both
        // values are set in the constructor so that they are in place before SetUp() runs.
        limits_.pictureMaxBytes = 2 * 1024 * 1024;
        windowSize_ = {480.f, 300.f};
    }

    // The base comes first, since openPage() steps the harness it makes.
    void SetUp() override {
        FeedTest::SetUp();
        openPage();
    }

    void openPage() {
        auto* scene = engine::scene::Scene::create();
        engine::scene::Director::getInstance().runWithScene(scene);
        page_ = widgets_test::TestPage::create();
        scene->addChild(page_);
        harness_->step();
    }

    // The window shape of a screenshot: a fresh harness, page and feed.
    void resize(engine::core::Size window) {
        // The feed is released while its harness still stands, and the pointer is cleared so that
        // nothing uses it before SetUp() makes another. The new size has to be stored before
        // SetUp() as well. The old page_ is invalid from the reset until openPage() replaces it.
        feed_->release();
        feed_ = nullptr;
        windowSize_ = window;
        harness_.reset();
        SetUp();
    }

    // The downloaded catalogue: three banners, a section of four icons and one of one, all
    // with pictures on the server, fetched and cached by the feed.
    void downloadCatalogue(int banners = 3) {
        // The picture and title arrays hold three entries each, so banners may be 0 to 3; a larger
        // number would read past their ends.
        const char* bannerPictures[] = {"store_default_banner_3.png", "store_default_banner_1.png",
                                        "store_default_banner_2.png"};
        const char* bannerTitles[] = {"Moon Mice", "Kite Day", "Snow Fort"};
        std::string bannerXml;
        for (int i = 0; i < banners; ++i) {
            const std::string file = "cb" + std::to_string(i + 1) + ".png";
            answer("/pic/" + file, ok(assetBytes(bannerPictures[i])));
            // Only i == 1, which is banner2, is marked as a plain link. The gate test relies on
            // this when it expects openURL for banner2 and openStore for the other banners.
            bannerXml +=
                catalogueItem("bannerItem", "bannerTitle", "banner" + std::to_string(i + 1),
                              pictureUrl(file), i == 1, bannerTitles[i]);
        }
        const char* iconTitles[] = {"Moon Mice", "Kite Day", "Snow Fort",
                                    "The Very Long Name Of An App", "Bells"};
        std::string icons[2];
        for (int i = 0; i < 5; ++i) {
            const std::string file = "ci" + std::to_string(i + 1) + ".png";
            // The shipped icons are served in reverse: ci1.png carries icon 6 and ci5.png carries
            // icon 2. A cached catalogue is thus easy to tell from the shipped one on a
            // screenshot.
            answer("/pic/" + file,
                   ok(assetBytes("store_default_icon_" + std::to_string(6 - i) + ".png")));
            // Icons 1 to 4 go to the first section and icon5 to the second. icon3 (i == 2) is the
            // plain link among them.
            icons[i < 4 ? 0 : 1] +=
                catalogueItem("iconItem", "iconTitle", "icon" + std::to_string(i + 1),
                              pictureUrl(file), i == 2, iconTitles[i]);
        }
        // The check number 5 is what a test later finds in DATACHECK_FILE_STORE. A test that
        // downloads again sets that value to 0 first, so that this answer counts as new.
        answer("/feed/getDataStore_xml.php",
               ok("<listStoreDataRoot><check>5</check><arrayBanners>" + bannerXml +
                  "</arrayBanners><arraySections><sectionItem><id>1</id><sectionTitle>New "
                  "games</sectionTitle><section_Icons>" +
                  icons[0] +
                  "</section_Icons></sectionItem><sectionItem><id>2</id><sectionTitle>Music"
                  "</sectionTitle><section_Icons>" +
                  icons[1] + "</section_Icons></sectionItem></arraySections></listStoreDataRoot>"));
        feed_->loadKOVAS_Store();
        settle();
        // A fatal assertion returns from this helper only; the calling test carries on after the
        // failure is recorded.
        ASSERT_TRUE(feed_->checkStoreImagesAndSetUDEF());
    }

    // Returns the panel at rest, with its slide in already run, or null if it could not be
    // created. Timing tests must count that kDropIn as time already spent. A test that acts during
    // the slide has to add the panel itself.
    KOVAS_Store_Panel* openPanel() {
        KOVAS_Store_Panel* panel = KOVAS_Store_Panel::create();
        if (!panel) return nullptr;
        panel->setAnchorPoint({0.5f, 0.5f});
        panel->setPosition(0.f, 0.f);
        page_->addChild(panel, KOVAS_Store_Panel::kZOrder);
        harness_->runFor(kDropIn);
        return panel;
    }
    // The cast of a null child gives null, so this also answers whether a panel is still on the
    // page.
    KOVAS_Store_Panel* panel() const {
        return dynamic_cast<KOVAS_Store_Panel*>(page_->getChildByTag(KOVAS_Store_Panel::kTag));
    }
    // The gate is a child of the panel, not of the page, so the result is null when either of the
    // two is absent.
    KOVAS_KidsControlPopUp* gate() const {
        KOVAS_Store_Panel* p = panel();
        return p ? dynamic_cast<KOVAS_KidsControlPopUp*>(
                       p->getChildByTag(KOVAS_KidsControlPopUp::kTag))
                 : nullptr;
    }
    // Solves the gate as a player would. The digits carry their own number as tag, so the answer
    // is also the tag of the digit to tap. The gate must have come to rest first, or the tap would
    // be aimed at a moving digit; the last wait lets it leave.
    void answerGate() {
        KOVAS_KidsControlPopUp* g = gate();
        ASSERT_NE(g, nullptr);
        harness_->runFor(kDropIn);
        auto* digit = g->getPanelNode()->getChildByTag(g->getAnswer());
        ASSERT_NE(digit, nullptr);
        harness_->tap(digit->getParent()->convertToWorldSpace(digit->getPosition()));
        harness_->runFor(kDropOut);
    }

    // The icons' entry names in layout order, and the section titles shown.
    static std::vector<std::string> iconNames(const KOVAS_Store_Panel* p) {
        // The grid's list mixes section title bars with icons, and a title bar is recognised by
        // having no user data. titleBars() counts by the same rule, so an icon without an entry
        // would be taken for a title.
        std::vector<std::string> names;
        for (auto* element : p->getGrid()->getImages())
            if (element->getUserData()) names.push_back(entryName(element));
        return names;
    }
    static std::size_t titleBars(const KOVAS_Store_Panel* p) {
        std::size_t bars = 0;
        for (auto* element : p->getGrid()->getImages())
            bars += element->getUserData() ? 0 : 1;
        return bars;
    }
    // The catalogue banners in the ring, once each.
    static std::vector<std::string> bannerNames(const KOVAS_Store_Panel* p) {
        // The ring repeats its banners to have enough of them: three banners make six objects.
        // Only the first getObjectCount() objects are read, so each banner is named once. A panel
        // without a carousel gives an empty list.
        std::vector<std::string> names;
        if (!p->getCarousel()) return names;
        auto objects = p->getCarousel()->getObjects();
        for (int i = 0; i < p->getCarousel()->getObjectCount(); ++i)
            names.push_back(entryName(objects[static_cast<std::size_t>(i)]));
        return names;
    }
    // Five banners are on show, from left to right, so index 2 is the middle one.
    static KOVAS_KidsControlButton2* centre(const KOVAS_Store_LoopScroll* carousel) {
        return carousel->getShown()[2];
    }
    static float middleOf(const KOVAS_Store_LoopScroll* carousel) {
        return 0.5f * carousel->getContentSize().width;
    }
    // The position is taken as the strip's lower left corner, in the parent's space, and half the
    // size is added to reach the middle. middleOf() gives the same middle in the carousel's own
    // space, for comparing with the positions of its banners.
    Vec2 stripMiddle(const KOVAS_Store_LoopScroll* carousel) const {
        return carousel->getParent()->convertToWorldSpace(
            carousel->getPosition() + Vec2(0.5f * carousel->getContentSize().width,
                                           0.5f * carousel->getContentSize().height));
    }

    // The window size goes into the name, as in store_default_1280x800.png, so shots of different
    // windows do not overwrite each other.
    void saveScreenshot(const std::string& stem) {
        const auto folder = std::filesystem::path(QUINTARO_BUILD_DIR) / "test-output" / "panels";
        std::filesystem::create_directories(folder);
        const std::string name = stem + "_" + std::to_string(int(windowSize_.width)) + "x" +
                                 std::to_string(int(windowSize_.height)) + ".png";
        EXPECT_TRUE(harness_->saveScreenshot((folder / name).string()));
    }

    widgets_test::TestPage* page_ = nullptr;
};

// The expected order matters as well as the names: the carousel tests index this list with the
// ring index modulo 3.
const std::vector<std::string> kDefaultBanners = {
    "com.velmora.littlebaker", "com.velmora.seasingalong", "com.velmora.rocketride"};
const std::vector<std::string> kDefaultIcons = {
    "com.velmora.littlebaker",  "com.velmora.tinygardeners", "com.velmora.dinofriends",
    "com.velmora.seasingalong", "com.velmora.rocketride",    "com.velmora.choochootown"};
const std::vector<std::string> kCachedBanners = {"banner1", "banner2", "banner3"};
const std::vector<std::string> kCachedIcons = {"icon1", "icon2", "icon3", "icon4", "icon5"};

TEST_F(StoreTest, TheDownloadedCatalogueShowsOnlyWhenCompleteAndReadableElseTheShippedOne) {
    enum class Damage { NoDownload, None, PictureGone, ListUnreadable, ListGone };
    struct Case {
        const char* what;
        Damage damage;
        bool usingDefault;
    };
    // The case without a download has to stay first, because the later ones leave pictures and a
    // stored list on disk.
    const Case cases[] = {
        {"nothing downloaded yet", Damage::NoDownload, true},
        {"complete download", Damage::None, false},
        {"a picture gone from the cache", Damage::PictureGone, true},
        {"the stored list does not parse", Damage::ListUnreadable, true},
        {"the stored list is gone", Damage::ListGone, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one feed and one folder. Clearing the check number and the flag makes
        // the next download start afresh instead of finding check 5 already known.
        settings().setInt("DATACHECK_FILE_STORE", 0);
        settings().setBool("STORE_IMAGES_DOWNLOADED", false);
        if (c.damage != Damage::NoDownload) downloadCatalogue();
        const std::string list = writable() + feed_->storeListFile();
        // The flag is cleared along with the picture so that the panel's completeness check looks
        // at the files again. With the flag still set, the entry alone would be left out, as the
        // next test shows.
        if (c.damage == Damage::PictureGone) {
            std::filesystem::remove(feed_->getCachePath() + "ci2.png");
            settings().setBool("STORE_IMAGES_DOWNLOADED", false);
        }
        // The text stops inside a tag, so it cannot parse. The stream is a temporary that ends
        // with this statement, which flushes and closes the file before the panel reads it.
        if (c.damage == Damage::ListUnreadable)
            std::ofstream(list, std::ios::trunc) << "<listStoreDataRoot><check>5</check><arrayBan";
        if (c.damage == Damage::ListGone) std::filesystem::remove(list);

        // Capturing starts after the download, so the counts below cover the panel's opening and
        // not the feed's work.
        tests::LogCapture log;
        KOVAS_Store_Panel* p = openPanel();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getTag(), KOVAS_Store_Panel::kTag);
        EXPECT_EQ(p->getUsingDefault(), c.usingDefault);
        EXPECT_EQ(bannerNames(p), c.usingDefault ? kDefaultBanners : kCachedBanners);
        EXPECT_EQ(iconNames(p), c.usingDefault ? kDefaultIcons : kCachedIcons);
        EXPECT_EQ(titleBars(p), 2u);
        // A list that is gone is no parse failure; only the damaged one is logged, and once.
        EXPECT_EQ(log.count(engine::core::LogCode::XmlParseFailed),
                  c.damage == Damage::ListUnreadable ? 1u : 0u);
        EXPECT_EQ(log.count(engine::core::LogCode::AssetMissing), 0u)
            << log.messages(engine::core::LogCode::AssetMissing);
        // The panel must be gone before the next case, since panel() finds panels by tag and would
        // otherwise meet two.
        p->onBtnCloseClick(nullptr);
        harness_->runFor(kDropOut);
        EXPECT_EQ(panel(), nullptr);
    }
}

TEST_F(StoreTest, AnEntryWhosePictureIsMissingIsLeftOutWithoutAHole) {
    struct Case {
        const char* what;
        std::vector<std::string> removed;
        std::vector<std::string> banners, icons;
    };
    const Case cases[] = {
        {"nothing missing", {}, kCachedBanners, kCachedIcons},
        {"one icon", {"ci2.png"}, kCachedBanners, {"icon1", "icon3", "icon4", "icon5"}},
        {"one banner", {"cb1.png"}, {"banner2", "banner3"}, kCachedIcons},
        {"every banner", {"cb1.png", "cb2.png", "cb3.png"}, {}, kCachedIcons},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With the known check back at 0 the same catalogue is fetched again, which restores the
        // pictures the previous case removed.
        settings().setInt("DATACHECK_FILE_STORE", 0);
        downloadCatalogue();
        // Gone after the completeness check, which trusts its flag until the next download.
        for (const std::string& file : c.removed)
            std::filesystem::remove(feed_->getCachePath() + file);
        tests::LogCapture log;
        KOVAS_Store_Panel* p = openPanel();
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->getUsingDefault());
        EXPECT_EQ(bannerNames(p), c.banners);
        EXPECT_EQ(iconNames(p), c.icons);
        EXPECT_EQ(p->getCarousel() == nullptr, c.banners.empty())
            << "no banner picture at all leaves the strip's background alone";
        EXPECT_EQ(log.count(engine::core::LogCode::AssetMissing), c.removed.size());
        // The next catalogue answer fetches everything again.
        EXPECT_EQ(settings().getInt("DATACHECK_FILE_STORE", -1), c.removed.empty() ? 5 : 0);

        // The first section's icons stand side by side from the left, a cell apart.
        std::vector<float> xs;
        for (auto* element : p->getGrid()->getImages())
            if (element->getUserData() && xs.size() < 3) xs.push_back(element->getPositionX());
        ASSERT_EQ(xs.size(), 3u);
        // A hole would show here. With icon2 gone the three are icon1, icon3 and icon4: if its
        // cell stayed empty, the first distance would be two cells and the second one.
        EXPECT_NEAR(xs[2] - xs[1], xs[1] - xs[0], 0.01f);
        p->onBtnCloseClick(nullptr);
        harness_->runFor(kDropOut);
    }
}

TEST_F(StoreTest, TheCarouselStepsByItselfAfterThreeAndThenEveryFourSeconds) {
    KOVAS_Store_Panel* p = openPanel();
    ASSERT_NE(p, nullptr);
    KOVAS_Store_LoopScroll* carousel = p->getCarousel();
    ASSERT_NE(carousel, nullptr);
    // Three banners make a ring of six.
    ASSERT_EQ(carousel->getObjects().size(), 6u);
    const float middle = middleOf(carousel);
    EXPECT_EQ(centre(carousel), carousel->getObjects()[0]);
    EXPECT_FLOAT_EQ(centre(carousel)->getPositionX(), middle);
    for (auto* shownBanner : carousel->getShown())
        EXPECT_TRUE(shownBanner->isVisible());

    // Opened kDropIn ago: the first step starts 3 + 4 s after opening and slides for 0.65 s.
    harness_->runFor(7.f - kDropIn - 0.05f);
    // 1.05 s have passed in openPanel() and 5.9 s here, 6.95 s in all, so the first step is still
    // 0.05 s away.
    EXPECT_EQ(carousel->getCurrentIndex(), 0);
    EXPECT_FLOAT_EQ(centre(carousel)->getPositionX(), middle);
    // Each round runs 0.75 s and then 3.25 s, so it starts 0.05 s before a step. The wait and the
    // slide take 0.05 + 0.65 = 0.70 s, which leaves 0.05 s to spare before the position is
    // checked. Index 3 is the second copy of the first banner, as 3 % 3 = 0.
    const int expected[] = {1, 2, 3};
    for (int index : expected) {
        harness_->runFor(0.75f);
        EXPECT_EQ(carousel->getCurrentIndex(), index);
        EXPECT_EQ(entryName(centre(carousel)),
                  kDefaultBanners[static_cast<std::size_t>(index % 3)]);
        EXPECT_NEAR(centre(carousel)->getPositionX(), middle, 0.5f);
        harness_->runFor(4.f - 0.75f);
    }

    // A finger held on the strip stops the steps; the next comes 4 s after it lifts.
    const int before = carousel->getCurrentIndex();
    harness_->touchBegan(1, stripMiddle(carousel));
    // Five seconds is longer than the four between steps, so a carousel that ignored the finger
    // would have moved.
    harness_->runFor(5.f);
    EXPECT_EQ(carousel->getCurrentIndex(), before);
    harness_->touchEnded(1, stripMiddle(carousel));
    harness_->runFor(3.9f);
    EXPECT_EQ(carousel->getCurrentIndex(), before);
    // 3.9 + 0.8 = 4.7 s after the finger lifts, just past the 4 s wait and the 0.65 s slide. The
    // index goes from 3 to 4, still inside the ring of six, so no wrap is needed in the expected
    // value.
    harness_->runFor(0.8f);
    EXPECT_EQ(carousel->getCurrentIndex(), before + 1);
}

TEST_F(StoreTest, SwipesStepEitherWayAndSlowDragsSnapToTheNearestBanner) {
    // Shares of the strip's width. Quick: 0.3 in a tenth of a second. Slow: 2 points a frame,
    // never fast enough for a swipe. A banner and its gap take 0.52 of this 16:10 strip.
    struct Case {
        const char* what;
        float share;
        bool quick;
        int steps;  // from index 0, forward positive
    };
    // With 0.52 of the strip from one middle to the next, the halfway point is 0.26. A slow drag
    // of 0.2 therefore falls back, 0.35 moves on by one, and 1.1 / 0.52 is about 2.1, which gives
    // two.
    const Case cases[] = {
        {"quick swipe left", -0.3f, true, 1},
        {"quick swipe right", 0.3f, true, -1},
        {"slow short drag left, back to the same", -0.2f, false, 0},
        {"slow short drag right, back to the same", 0.2f, false, 0},
        {"slow drag left past half a banner", -0.35f, false, 1},
        {"slow drag right past half a banner", 0.35f, false, -1},
        {"slow drag left past two middles", -1.1f, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KOVAS_Store_Panel* p = openPanel();
        ASSERT_NE(p, nullptr);
        KOVAS_Store_LoopScroll* carousel = p->getCarousel();
        const Vec2 from = stripMiddle(carousel);
        const float dx = c.share * carousel->getContentSize().width;
        // The last argument is the number of moves. A slow drag of 96 points gets 48 of them, 2
        // points each.
        harness_->drag(from, from + Vec2(dx, 0.f), c.quick ? 6 : int(std::abs(dx) / 2.f));
        harness_->runFor(0.25f);
        // Adding the ring size first keeps the remainder from being negative: one step back is (6
        // - 1) % 6 = 5, and its entry is (3 - 1) % 3 = 2, the last banner.
        EXPECT_EQ(carousel->getCurrentIndex(), (6 + c.steps) % 6);
        EXPECT_EQ(entryName(centre(carousel)),
                  kDefaultBanners[static_cast<std::size_t>((3 + c.steps) % 3)]);
        EXPECT_NEAR(centre(carousel)->getPositionX(), middleOf(carousel), 0.5f);
        // The five on show stay in a row, each a gap from the next.
        const auto& shown = carousel->getShown();
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_LT(shown[i - 1]->getPositionX(), shown[i]->getPositionX());
        EXPECT_EQ(gate(), nullptr) << "a drag is no tap";
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the last call begins with openStore.
        EXPECT_TRUE(bridge_->calls.empty() ||
                    bridge_->calls.back().rfind("openStore", 0) == std::string::npos);
        p->onBtnCloseClick(nullptr);
        harness_->runFor(kDropOut);
    }
}

TEST_F(StoreTest, OneBannerStandsStillInTheMiddleAndIgnoresDrags) {
    downloadCatalogue(1);
    KOVAS_Store_Panel* p = openPanel();
    ASSERT_NE(p, nullptr);
    KOVAS_Store_LoopScroll* carousel = p->getCarousel();
    ASSERT_NE(carousel, nullptr);
    // Even a single banner is repeated, to fill the five places on show. The loop below checks
    // that only the middle copy is visible, so the player sees one.
    EXPECT_EQ(carousel->getObjects().size(), 5u);
    EXPECT_EQ(carousel->getObjectCount(), 1);
    const auto& shown = carousel->getShown();
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i]->isVisible(), i == 2);
    const Vec2 from = stripMiddle(carousel);
    harness_->drag(from, from + Vec2(-0.4f * carousel->getContentSize().width, 0.f), 6);
    harness_->runFor(8.f);  // past the time of a first step
    EXPECT_EQ(carousel->getCurrentIndex(), 0);
    EXPECT_FLOAT_EQ(centre(carousel)->getPositionX(), middleOf(carousel));
}

TEST_F(StoreTest, TheGateComesBeforeTheFirstAppPageOnlyAndOfflineNothingOpens) {
    downloadCatalogue();
    KOVAS_Store_Panel* p = openPanel();
    ASSERT_NE(p, nullptr);
    // Index 0 is the first section's title bar, so the icons start at 1, and icon3 is at index 3.
    KOVAS_KidsControlButton2* icon = p->getGrid()->getImages()[1];  // after the title bar
    ASSERT_EQ(entryName(icon), "icon1");
    bridge_->calls.clear();

    // Offline, the gate still asks, then a notice tells there is no connection.
    kovas::KOVAS_Services::get().createMessageBox = &kovas::KOVAS_MessageBox::createForRequest;
    bridge_->connection = 0;
    harness_->tap(worldCentre(icon));
    ASSERT_NE(gate(), nullptr);
    EXPECT_TRUE(bridge_->calls.empty());
    answerGate();
    // The gate counts as passed once it is answered, even though the missing connection kept the
    // page from opening.
    EXPECT_TRUE(p->getGatePassed());
    EXPECT_NE(p->getmbox(), nullptr) << "the no-connection notice";
    EXPECT_TRUE(bridge_->calls.empty());
    // Long enough for the notice to go away without a tap.
    harness_->runFor(4.5f);
    EXPECT_EQ(p->getmbox(), nullptr);

    // Online again: no more gates in this panel. A store entry and a plain link.
    bridge_->connection = 1;
    harness_->tap(worldCentre(icon));
    EXPECT_EQ(gate(), nullptr);
    KOVAS_KidsControlButton2* linkIcon = p->getGrid()->getImages()[3];
    ASSERT_EQ(entryName(linkIcon), "icon3");
    harness_->tap(worldCentre(linkIcon));
    KOVAS_Store_LoopScroll* carousel = p->getCarousel();
    // The carousel has kept running: 1.05 + 1.05 + 0.35 + 4.5 = 6.95 s at least, about when its
    // first step falls. The banner in the middle is therefore read rather than assumed, and the
    // expected call follows from its name.
    const std::string banner = entryName(centre(carousel));
    const std::string bannerLink = banner == "banner2" ? "openURL " : "openStore ";
    harness_->tap(worldCentre(centre(carousel)));
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(bridge_->calls,
              (std::vector<std::string>{
                  "openStore https://example.com/icon1", "trackEvent Store|Icon|icon1|0",
                  "openURL https://example.com/icon3", "trackEvent Store|Icon|icon3|0",
                  bannerLink + "https://example.com/" + banner,
                  "trackEvent Store|Banner|" + banner + "|0"}));

    // A finger that scrolls the icons or drags the banners opens nothing.
    bridge_->calls.clear();
    const Vec2 at = worldCentre(icon);
    // The movement is spread over many frames so that it is a scroll under a finger that began on
    // an icon, the case most easily mistaken for a tap.
    harness_->drag(at, at + Vec2(0.f, 0.15f * p->getGrid()->getViewSize().height), 30);
    harness_->runFor(1.f);
    const Vec2 strip = stripMiddle(carousel);
    harness_->drag(strip, strip + Vec2(-0.2f * carousel->getContentSize().width, 0.f), 60);
    harness_->runFor(0.5f);
    // The streamed message is evaluated only when the check fails, which means calls is not empty
    // and front() is valid.
    EXPECT_TRUE(bridge_->calls.empty()) << bridge_->calls.front();

    // A new panel asks again.
    p->onBtnCloseClick(nullptr);
    harness_->runFor(kDropOut);
    // The passed gate is remembered by the panel, not by the page or the settings.
    p = openPanel();
    harness_->tap(worldCentre(p->getGrid()->getImages()[1]));
    EXPECT_NE(gate(), nullptr);
    EXPECT_TRUE(bridge_->calls.empty());
}

TEST_F(StoreTest, IconNamesAreDrawnAtOneSizeWhateverThePicturesResolution) {
    answer("/pic/b.png", ok(pngOfWidth(80, 40)));
    answer("/pic/small.png", ok(pngOfWidth(64, 64)));
    answer("/pic/large.png", ok(pngOfWidth(256, 256)));
    answer("/feed/getDataStore_xml.php",
           ok("<listStoreDataRoot><check>3</check><arrayBanners>" +
              catalogueItem("bannerItem", "bannerTitle", "b", pictureUrl("b.png"), false, "B") +
              "</arrayBanners><arraySections><sectionItem><id>1</id><sectionTitle>Two"
              "</sectionTitle><section_Icons>" +
              catalogueItem("iconItem", "iconTitle", "small", pictureUrl("small.png"), false,
                            "Bells") +
              catalogueItem("iconItem", "iconTitle", "large", pictureUrl("large.png"), false,
                            "Bells") +
              "</section_Icons></sectionItem></arraySections></listStoreDataRoot>"));
    feed_->loadKOVAS_Store();
    settle();
    KOVAS_Store_Panel* p = openPanel();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(iconNames(p), (std::vector<std::string>{"small", "large"}));
    // A name is a child of its icon and shrinks or grows with it, so its drawn height is its own
    // height times the icon's scale. For equal icon widths, the 64 pixel picture needs four times
    // the scale of the 256 pixel one, and its label has to make up for that.
    std::vector<float> drawnHeights, iconWidths;
    for (auto* icon : p->getGrid()->getImages()) {
        if (!icon->getUserData()) continue;
        iconWidths.push_back(icon->getBoundingBox().size.width);
        for (auto* child : icon->getChildren())
            if (auto* label = dynamic_cast<kovas::KOVAS_LabelTTF*>(child))
                drawnHeights.push_back(label->getContentSize().height * icon->getScale());
    }
    ASSERT_EQ(drawnHeights.size(), 2u);
    EXPECT_NEAR(iconWidths[0], iconWidths[1], 0.01f);
    // Fonts come in whole pixel sizes: near, not equal. Unscaled, the small one was 4 times taller.
    EXPECT_NEAR(drawnHeights[0], drawnHeights[1], 0.1f * drawnHeights[1]);
    EXPECT_LT(drawnHeights[0], 0.3f * iconWidths[0]);
}

TEST_F(StoreTest, CloseButtonAndBackCloseThePanelEvenDuringItsSlideAndHandBackTheBackKey) {
    enum class How { CloseButton, Back, BackDuringDropIn, BackTwiceDuringDropIn };
    struct Case {
        const char* what;
        How how;
    };
    const Case cases[] = {
        {"close button", How::CloseButton},
        {"Back key", How::Back},
        {"Back while it drops in", How::BackDuringDropIn},
        {"Back twice while it drops in", How::BackTwiceDuringDropIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page_->backPresses = 0;
        // The panel is added by hand because openPanel() would run the whole slide in, and two
        // cases press Back in the middle of it.
        KOVAS_Store_Panel* p = KOVAS_Store_Panel::create();
        ASSERT_NE(p, nullptr);
        page_->addChild(p, KOVAS_Store_Panel::kZOrder);
        // The panel takes the Back key from the page as soon as it is added, before its slide
        // begins.
        EXPECT_FALSE(page_->isKeyBackButtonEnabled());
        switch (c.how) {
            case How::CloseButton:
                harness_->runFor(kDropIn);
                // It reacts on the press, not the release.
                harness_->touchBegan(0, worldCentre(p->getCloseButton()));
                EXPECT_TRUE(p->isClosing());
                harness_->touchEnded(0, worldCentre(p->getCloseButton()));
                break;
            case How::Back:
                harness_->runFor(kDropIn);
                harness_->pressBack();
                break;
            case How::BackDuringDropIn:
                harness_->runFor(0.2f);
                harness_->pressBack();
                break;
            // The second press meets a panel that is already closing. It must neither reach the
            // page nor disturb the closing. The panel is expected gone 0.1 + 0.35 = 0.45 s after
            // it was added, well before its slide in would have ended.
            case How::BackTwiceDuringDropIn:
                harness_->runFor(0.1f);
                harness_->pressBack();
                harness_->pressBack();
                break;
        }
        // Gone on time, never pulled back on screen by its own drop-in.
        harness_->runFor(kDropOut);
        EXPECT_EQ(panel(), nullptr);
        EXPECT_TRUE(page_->isKeyBackButtonEnabled());
        EXPECT_EQ(page_->backPresses, 0);
        harness_->pressBack();
        EXPECT_EQ(page_->backPresses, 1) << "Back reaches the page again";
    }
}

TEST_F(StoreTest, BackWithTheGateOpenClosesOnlyTheGate) {
    KOVAS_Store_Panel* p = openPanel();
    ASSERT_NE(p, nullptr);
    harness_->tap(worldCentre(p->getGrid()->getImages()[1]));
    ASSERT_NE(gate(), nullptr);
    // The gate is still sliding in at this point, so Back has to work on it before it comes to
    // rest.
    harness_->runFor(0.2f);
    harness_->pressBack();
    harness_->runFor(kDropOut);
    EXPECT_EQ(gate(), nullptr);
    // The same panel is still there, and its gate still counts as not passed. A second Back then
    // goes to the panel, as the gate no longer takes the key.
    ASSERT_EQ(panel(), p);
    EXPECT_FALSE(p->getGatePassed());
    harness_->pressBack();
    harness_->runFor(kDropOut);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(page_->isKeyBackButtonEnabled());
}

TEST_F(StoreTest, GridColumnsFollowTheWindowAndTitlesAreCutByCharacters) {
    struct Window {
        engine::core::Size size;
        int columns;
    };
    // The function works from the size alone, so no window of these shapes is opened. Both
    // landscape windows give 5 columns; of the upright ones, the narrower 720 x 1280 gives 3 and
    // 768 x 1024 gives 4.
    for (const Window& w : {Window{{1280, 800}, 5}, Window{{1024, 768}, 5}, Window{{720, 1280}, 3},
                            Window{{768, 1024}, 4}})
        EXPECT_EQ(kovas::KOVAS_Store_GridScrollViewLayer::columnsFor(w.size), w.columns)
            << w.size.width << "x" << w.size.height;

    struct Title {
        const char* title;
        const char* shown;
    };
    // Up to 16 characters stay as they are. Longer titles keep their first 13 and gain three dots,
    // 16 again: "Seventeen letters" has 17 and becomes "Seventeen let...". Sixteen two-byte
    // letters are 32 bytes and still fit, while one more character cuts them to thirteen letters
    // and the dots.
    const Title titles[] = {
        {"Sixteen letters!", "Sixteen letters!"},
        {"Seventeen letters", "Seventeen let..."},
        {"", ""},
        // Two-byte letters count once and are never split.
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9!",
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9..."},
    };
    for (const Title& t : titles)
        EXPECT_EQ(kovas::KOVAS_Store_Entry::cutTitle(t.title, 13, 16), t.shown) << t.title;
}

TEST_F(StoreTest, Screenshots) {
    for (engine::core::Size window :
         {engine::core::Size{1280, 800}, engine::core::Size{1024, 768}}) {
        // Replaces harness, page and feed, so any pointer kept from the previous window is invalid
        // after this call.
        resize(window);
        KOVAS_Store_Panel* p = openPanel();
        ASSERT_NE(p, nullptr);
        saveScreenshot("store_default");
        p->onBtnCloseClick(nullptr);
        harness_->runFor(kDropOut);

        downloadCatalogue();
        p = openPanel();
        ASSERT_NE(p, nullptr);
        // Without this check a fallback to the shipped catalogue would be saved under the name of
        // the cached one.
        EXPECT_FALSE(p->getUsingDefault());
        saveScreenshot("store_cached");
    }
}

}  // namespace
}  // namespace promotion_test
