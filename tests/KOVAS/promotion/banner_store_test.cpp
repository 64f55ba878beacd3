// The banner list of the promotion pop-up and the more-games catalogue: which entries are kept,
// the pop-up's state on a new list, the banner's picture by window shape, and the catalogue's
// pictures with its completeness check.
#include "tests/KOVAS/promotion/FeedFixture.h"

#include "KOVAS/promotion/KOVAS_Store_Config.h"

namespace promotion_test {
namespace {

// Checks how banner and catalogue documents are filtered, stored and followed by picture
// downloads. loadKOVAS_Banner() fills the banner list and sets the current banner, and
// startUpdateBanner() then fetches that banner's picture, in the orientation that suits the
// window. The catalogue's pictures already arrive with the load itself, and the tests read its
// stored file back through a KOVAS_Store_Config of their own. Both parts compare entry names with
// the app id below, because an app's own entries are treated differently from those of others.
constexpr const char* kOwn = "com.velmora.quintaro";

TEST_F(FeedTest, BannersAreKeptByWhoTheyNameAndWhetherTheyAreExclusiveOrDiscounted) {
    struct Case {
        const char* name;
        bool exclusive, discount;
        const char* link;
        bool kept;
    };
    // Another app's banner is kept unless it is exclusive, discounted or not. This app's own
    // banner is kept only when it is exclusive and not discounted. An empty link or the word
    // "null" drops the entry.
    const Case cases[] = {
        {"other", false, false, "market://other", true},
        {"other", false, true, "market://other", true},
        {"other", true, false, "market://other", false},
        {kOwn, true, false, "market://own", true},
        {kOwn, true, true, "market://own", false},
        {kOwn, false, false, "market://own", false},
        {"other", false, false, "null", false},
        {"other", false, false, "", false},
    };
    // Raised before each use, so the first document has check 2 and every later one is newer than
    // the stored list. It doubles as the banner's id.
    int check = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.exclusive ? " exclusive" : "") +
                     (c.discount ? " discount" : "") + " link=" + c.link);
        // Both flags start as true, so finding them false afterwards shows that the new list
        // cleared them, even when none of its banners was kept.
        settings().setBool("BANNER_SHOWED", true);
        settings().setBool("BANNER_CLICKED", true);
        ++check;
        answer("/feed/getBanner_xml.php",
               ok(bannerDocument(check,
                                 bannerItem(check, c.name, "http://h/wide.png", "http://h/tall.jpg",
                                            c.exclusive, c.discount, c.link))));
        feed_->loadKOVAS_Banner();
        settle();
        EXPECT_EQ(feed_->getListBanner().size(), c.kept ? 1u : 0u);
        // A kept banner becomes the current one; a list without any keeps the one before.
        ASSERT_NE(feed_->getCurrentBanner(), nullptr) << "the first case keeps its banner";
        // The id tells whose banner is current. The third case sends id 4, which is refused, so
        // the current banner is still id 3 from the second case.
        EXPECT_EQ(feed_->getCurrentBanner()->getIdObj() == check, c.kept);
        EXPECT_FALSE(settings().getBool("BANNER_SHOWED", true));
        EXPECT_FALSE(settings().getBool("BANNER_CLICKED", true));
    }
}

TEST_F(FeedTest, TheBannerPictureFollowsTheWindowShapeAndIsStoredOnceComplete) {
    picture("wide.png", 40);
    picture("tall.jpg", 20);
    answer("/feed/getBanner_xml.php",
           ok(bannerDocument(1, bannerItem(1, "sea", pictureUrl("wide.png"), pictureUrl("tall.jpg"),
                                           false, true))));
    launch();
    // The default window is wider than it is tall, so the file name takes its ".png" from the wide
    // picture's address and not ".jpg" from the tall one's.
    auto banner = feed_->getCurrentBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getFileName(), "sea_banner.png");
    EXPECT_TRUE(banner->getDiscount());
    EXPECT_EQ(banner->getRepeatTime(), 24);
    // Loading the list only names the picture; the download waits for startUpdateBanner().
    EXPECT_FALSE(bridge_->existCacheFile("sea_banner.png"));

    feed_->startUpdateBanner();
    settle();
    EXPECT_EQ(cacheFiles(), std::vector<std::string>{"sea_banner.png"});
    EXPECT_EQ(cachedWidth("sea_banner.png"), 40);
    // Present now: a new page asks nobody.
    const std::size_t asked = server_.requests().size();
    feed_->startUpdateBanner();
    settle();
    EXPECT_EQ(server_.requests().size(), asked);

    // An unchanged check still reads the stored list again.
    feed_->setCurrentBanner(nullptr);
    feed_->loadKOVAS_Banner();
    settle();
    ASSERT_NE(feed_->getCurrentBanner(), nullptr);
    EXPECT_EQ(feed_->getCurrentBanner()->getName(), "sea");
}

class TallWindowFeedTest : public FeedTest {
  protected:
    // Set in the constructor, which GoogleTest runs before SetUp(), so the shape is in place
    // before any set-up that reads it.
    TallWindowFeedTest() { windowSize_ = {600.f, 1000.f}; }
};

TEST_F(TallWindowFeedTest, ABannerTakesThePortraitPicture) {
    picture("tall.jpg", 20);
    answer("/feed/getBanner_xml.php",
           ok(bannerDocument(1, bannerItem(1, "sea", pictureUrl("wide.png"), pictureUrl("tall.jpg"),
                                           false, false))));
    launch();
    ASSERT_NE(feed_->getCurrentBanner(), nullptr);
    // The extension already shows the choice: the portrait address was taken when the list was
    // read, before any picture was fetched.
    EXPECT_EQ(feed_->getCurrentBanner()->getFileName(), "sea_banner.jpg");
    feed_->startUpdateBanner();
    settle();
    EXPECT_EQ(cacheFiles(), std::vector<std::string>{"sea_banner.jpg"});
    EXPECT_EQ(cachedWidth("sea_banner.jpg"), 20);
}

// Builds one catalogue entry; banners and icons differ only in the element names passed in. The
// link flag and the title come from the id: 5 gives isLink 1 and title "t5", 8 gives isLink 0 and
// "t8". The texts go in unescaped, so they have to be valid XML content already.
std::string catalogueItem(const char* element, const char* titleElement, int id,
                          const std::string& name, const std::string& img,
                          const std::string& link) {
    return std::string("<") + element + "><id>" + std::to_string(id) + "</id><name>" + name +
           "</name><img>" + img + "</img><link_Android>" + link + "</link_Android><isLink>" +
           (id % 2 ? "1" : "0") + "</isLink><" + titleElement + ">t" + std::to_string(id) + "</" +
           titleElement + "></" + element + ">";
}

TEST_F(FeedTest, TheCatalogueKeepsOtherAppsWithLinksAndPicturesAndFetchesTheirPictures) {
    for (const char* name : {"b1.png", "i1.png", "i2.jpg"})
        picture(name, 10 + name[1]);
    // Only the first banner qualifies: the second names this app, the third has no link and the
    // fourth has no picture.
    const std::string banners =
        catalogueItem("bannerItem", "bannerTitle", 1, "other", pictureUrl("b1.png"), "m://1") +
        catalogueItem("bannerItem", "bannerTitle", 2, kOwn, pictureUrl("own.png"), "m://2") +
        catalogueItem("bannerItem", "bannerTitle", 3, "other", pictureUrl("b3.png"), "") +
        catalogueItem("bannerItem", "bannerTitle", 4, "other", "", "m://4");
    // The first section keeps icons 5 and 8. The second holds nothing but this app's own icon, and
    // a section left without icons is dropped as a whole.
    const std::string sections =
        "<sectionItem><id>1</id><sectionTitle>Puzzles</sectionTitle><section_Icons>" +
        catalogueItem("iconItem", "iconTitle", 5, "a", pictureUrl("i1.png"), "m://5") +
        catalogueItem("iconItem", "iconTitle", 6, kOwn, pictureUrl("own.png"), "m://6") +
        catalogueItem("iconItem", "iconTitle", 8, "b", pictureUrl("i2.jpg"), "m://8") +
        "</section_Icons></sectionItem>"
        "<sectionItem><id>2</id><sectionTitle>Only us</sectionTitle><section_Icons>" +
        catalogueItem("iconItem", "iconTitle", 9, kOwn, pictureUrl("own.png"), "m://9") +
        "</section_Icons></sectionItem>";
    answer("/feed/getDataStore_xml.php", ok("<listStoreDataRoot><check>7</check><arrayBanners>" +
                                            banners + "</arrayBanners><arraySections>" + sections +
                                            "</arraySections></listStoreDataRoot>"));
    // With no catalogue loaded yet there is nothing that could be complete.
    EXPECT_FALSE(feed_->checkStoreImagesAndSetUDEF());
    launch();

    EXPECT_EQ(feed_->getStoreFilename(), writable() + feed_->storeListFile());
    // Given the app id because reading the document is where this app's own entries are filtered
    // out.
    kovas::KOVAS_Store_Config catalogue(kOwn);
    ASSERT_TRUE(catalogue.deserialize(feed_->getStoreFilename()));
    EXPECT_EQ(catalogue.getDataCheck(), "7");
    ASSERT_EQ(catalogue.getBanners().size(), 1u);
    EXPECT_EQ(catalogue.getBanners()[0].getDataId(), 1);
    EXPECT_TRUE(catalogue.getBanners()[0].getDataIsLink());
    EXPECT_EQ(catalogue.getBanners()[0].getDataTitle(), "t1");
    ASSERT_EQ(catalogue.getSections().size(), 1u);
    EXPECT_EQ(catalogue.getSections()[0].getDataTitle(), "Puzzles");
    ASSERT_EQ(catalogue.getSections()[0].getIcons().size(), 2u);
    // The second icon kept is id 8, and an even id was written with isLink 0.
    EXPECT_FALSE(catalogue.getSections()[0].getIcons()[1].getDataIsLink());

    EXPECT_EQ(cacheFiles(), (std::vector<std::string>{"b1.png", "i1.png", "i2.jpg"}));
    EXPECT_TRUE(feed_->checkStoreImagesAndSetUDEF());
    EXPECT_TRUE(settings().getBool("STORE_IMAGES_DOWNLOADED", false));

    // A picture that goes missing is noticed once the flag is cleared, and drops the version.
    std::filesystem::remove(feed_->getCachePath() + "i2.jpg");
    settings().setBool("STORE_IMAGES_DOWNLOADED", false);
    EXPECT_FALSE(feed_->checkStoreImagesAndSetUDEF());
    EXPECT_EQ(settings().getInt("DATACHECK_FILE_STORE", -1), 0);
    // So the same answer is new again and fetches everything.
    feed_->loadKOVAS_Store();
    settle();
    EXPECT_TRUE(feed_->checkStoreImagesAndSetUDEF());
}

TEST_F(FeedTest, ACatalogueWithoutBannersOrIconsIsNeverComplete) {
    answer("/feed/getDataStore_xml.php",
           ok("<listStoreDataRoot><check>2</check><arrayBanners/><arraySections/>"
              "</listStoreDataRoot>"));
    launch();
    // The version is stored as soon as the document is accepted, whether or not it holds any
    // entries.
    EXPECT_EQ(settings().getInt("DATACHECK_FILE_STORE", 0), 2);
    EXPECT_FALSE(feed_->checkStoreImagesAndSetUDEF());
    // The failed check drops the version from 2 to 0, so the same document counts as new at the
    // next load.
    EXPECT_EQ(settings().getInt("DATACHECK_FILE_STORE", -1), 0);
    // A file that does not exist is reported through the return value.
    EXPECT_FALSE(kovas::KOVAS_Store_Config(kOwn).deserialize(writable() + "missing.xml"));
}

}  // namespace
}  // namespace promotion_test
