// The adv list: the requests a launch sends, which entries are kept and under what picture
// names, the version check, the picture downloads and the turn of the main page's picture.
#include "tests/KOVAS/promotion/FeedFixture.h"

#include <unistd.h>

#include "KOVAS/language/KOVAS_LocalizedString.h"
#include "engine/scene/Sprite.h"
#include "tests/support/LogCapture.h"

namespace promotion_test {
namespace {

using kovas::KOVAS_PromotionCache;

// Runs the feed against the fixture's server and checks what it leaves behind. A test registers
// pictures and XML answers, calls launch() or a single load followed by settle(), and then
// compares the requests made, the files in the cache, the settings and the sprites handed out.
// Lists, pictures and settings outlive restart(), so several tests use it to show what the next
// run makes of stored data. The stored check number ties the tests together: a higher number in an
// answer replaces the list, and resetting it to 0 makes the next answer count as new.
TEST_F(FeedTest, ALaunchAsksForTheFourDocumentsWithTheirForms) {
    launch();
    const std::string lang = kovas::KOVAS_LocalizedString("codicelingua", "");
    ASSERT_FALSE(lang.empty());
    // Keyed by target, so the order in which the requests arrive does not matter, while a target
    // beyond the four still breaks the comparison below.
    std::map<std::string, std::string> bodies;
    for (const auto& request : server_.requests()) {
        EXPECT_EQ(request.method, "POST");
        bodies[request.target] = request.body;
    }
    const std::string app = "&appId=com.velmora.quintaro";
    EXPECT_EQ(bodies, (std::map<std::string, std::string>{
                          {"/feed/getConfig_xml.php", "lang=" + lang + app + "&platform=android"},
                          {"/feed/getAdv_xml.php", "lang=" + lang + "&platform=android"},
                          {"/feed/getDataStore_xml.php", "lang=" + lang + "&platform=android"},
                          {"/feed/getBanner_xml.php", "lang=" + lang + app + "&platform=android"},
                      }));
    // Every answer was a 404: nothing stored, nothing downloaded, the placeholder shows.
    EXPECT_TRUE(writableFiles().empty());
}

TEST_F(FeedTest, PictureNamesAreOnePlainFileNameOrNone) {
    // The first two members are the input, the other three the names expected from it. An empty
    // expected name means that no usable file name can be made.
    struct Case {
        std::string name, address, adv, banner, catalogue;
    };
    // The list names join the entry's name to what follows the address's last dot: "moon" with
    // ".../a.b/moon.JPG" gives "moon.JPG", letter case kept and the folder's dot ignored, and the
    // banner form puts "_banner" before the extension. The catalogue name is the part after the
    // last slash, so "../../evil.png" becomes "evil.png", while a leading dot, a backslash, a NUL
    // or a query is refused. The explicit lengths 5 and 17 keep the NUL inside the strings. In the
    // last row the 120-letter name is too long for a list picture, yet the catalogue, which
    // ignores it, still gets "a.png".
    const Case cases[] = {
        {"sea", "http://h.example/pic/sea.png", "sea.png", "sea_banner.png", "sea.png"},
        {"moon", "https://h/p/a.b/moon.JPG", "moon.JPG", "moon_banner.JPG", "moon.JPG"},
        {"sea", "no-dot-at-all", "", "", "no-dot-at-all"},
        {"", "http://h/pic/x.png", "", "", "x.png"},
        {"../evil", "http://h/../../evil.png", "", "", "evil.png"},
        {"/etc/passwd", "/etc/passwd", "", "", "passwd"},
        {"a\\b", "http://h/a\\b.png", "", "", ""},
        {std::string("nul\0x", 5), std::string("http://h/nul\0.png", 17), "", "", ""},
        {".hidden", "http://h/.hidden", "", "", ""},
        {"sea", "http://h/pic/sea.png?size=2", "", "", ""},
        {"sea", "http://h/pic/..png", "sea.png", "sea_banner.png", ""},
        {std::string(120, 'a'), "http://h/a.png", "", "", "a.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " | " + c.address);
        EXPECT_EQ(KOVAS_PromotionCache::advFileName(c.name, c.address), c.adv);
        EXPECT_EQ(KOVAS_PromotionCache::bannerFileName(c.name, c.address), c.banner);
        EXPECT_EQ(KOVAS_PromotionCache::catalogueFileName(c.address), c.catalogue);
    }
}

// Of the eleven entries only 1, 10 and 11 survive, in document order. Entry 2 names this app
// itself, 3 and 4 have no usable link, 5 has no name, 6 has no extension to take, and 7 to 9 have
// names that would form a path.
TEST_F(FeedTest, AdvEntriesOfOtherAppsWithALinkAndAPictureNameAreKept) {
    picture("sea.png", 11);
    picture("moon.png", 12);
    answer("/feed/getAdv_xml.php",
           ok(advDocument(3, advItem(1, "sea", pictureUrl("sea.png")) +
                                 advItem(2, "com.velmora.quintaro", pictureUrl("own.png")) +
                                 advItem(3, "nolink", pictureUrl("n.png"), "null") +
                                 advItem(4, "emptylink", pictureUrl("e.png"), "") +
                                 advItem(5, "", pictureUrl("x.png")) +
                                 advItem(6, "nodot", "no-dot-address") +
                                 advItem(7, "../evil", pictureUrl("sea.png")) +
                                 advItem(8, "/abs", pictureUrl("sea.png")) +
                                 advItem(9, "a\\b", pictureUrl("sea.png")) +
                                 advItem(10, "nul&#0;../x", pictureUrl("sea.png")) +
                                 advItem(11, "moon", pictureUrl("moon.png")))));
    launch();

    std::vector<std::string> kept;
    for (const auto& adv : feed_->getListAdv())
        kept.push_back(adv->getName() + " " + adv->getFileName());
    // A NUL ends the name where the XML put it: what is left is a plain name.
    EXPECT_EQ(kept, (std::vector<std::string>{"sea sea.png", "nul nul.png", "moon moon.png"}));
    EXPECT_EQ(feed_->getListAdv()[0]->getLinkIos(), "ios");
    EXPECT_EQ(feed_->getListAdv()[0]->getDisplayTime(), 5);
    // The file on disk follows the entry's name, not its address: entries 1 and 10 share the
    // address of sea.png, yet each gets a file of its own.
    EXPECT_EQ(cacheFiles(), (std::vector<std::string>{"moon.png", "nul.png", "sea.png"}));
    // Read before the completeness check below, because that check sets the number back to 0 when
    // a picture is missing.
    EXPECT_EQ(settings().getInt("DATACHECK_FILE_ADV", 0), 3);
    EXPECT_TRUE(feed_->checkAdvImagesAndSetUDEF());
    EXPECT_TRUE(settings().getBool("ADV_IMAGES_DOWNLOADED", false));

    // The stored list is the answer as read, indented with tabs.
    std::string stored = *engine::storage::FileUtils::getInstance().readFile(
        writable() + KOVAS_AdvManager::kAdvListFile);
    EXPECT_NE(stored.find("\n\t<check>3</check>"), std::string::npos);
    EXPECT_NE(stored.find("\n\t\t<advItem>"), std::string::npos);
}

TEST_F(FeedTest, APictureNeitherPngNorJpgIsFetchedButNeverStored) {
    // The body is a real PNG, so it is the address's ".gif" ending and not the content that keeps
    // the picture out of the cache.
    answer("/pic/sea.gif", ok(pngOfWidth(11)));
    answer("/feed/getAdv_xml.php", ok(advDocument(1, advItem(1, "sea", pictureUrl("sea.gif")))));
    launch();
    // The entry itself stays in the list; only its picture is refused.
    ASSERT_EQ(feed_->getListAdv().size(), 1u);
    EXPECT_EQ(requestsFor("/pic/sea.gif"), 1u);
    EXPECT_TRUE(cacheFiles().empty());
    EXPECT_FALSE(feed_->checkAdvImagesAndSetUDEF());
    // The default of -1 tells a written 0 from an absent key. With 0 stored, the same answer with
    // check 1 counts as newer at the next load.
    EXPECT_EQ(settings().getInt("DATACHECK_FILE_ADV", -1), 0);
}

TEST_F(FeedTest, OnlyANewerCheckReplacesTheStoredListButMissingPicturesAreFetchedAgain) {
    struct Case {
        int check;
        bool replaced;
    };
    // Each case starts from a stored check of 5, so 4 and 3 are older and leave the list alone,
    // while 6 replaces it.
    const Case cases[] = {{4, false}, {3, false}, {6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.check);
        // The settings and the stored file are put back for each case, since the load in the case
        // before may have changed them.
        settings().setInt("DATACHECK_FILE_ADV", 5);
        // This flag, not the presence of the file, leads to the new fetch: in the second case
        // sea.png has already been fetched by the first, and it is still expected to be asked for
        // once more.
        settings().setBool("ADV_IMAGES_DOWNLOADED", false);
        settings().setInt("POS_NEXT_ADV", 2);
        const std::string before = advDocument(5, advItem(1, "sea", pictureUrl("sea.png")));
        ASSERT_TRUE(engine::storage::atomicWrite(writable() + "list_adv.xml", before));
        picture("sea.png", 11);
        picture("star.png", 13);
        answer("/feed/getAdv_xml.php",
               ok(advDocument(c.check, advItem(1, "star", pictureUrl("star.png")))));
        // The server's request list grows over all the cases, so the count is taken before the
        // load and compared as a difference.
        const std::size_t seaFetches = requestsFor("/pic/sea.png");
        feed_->loadKOVAS_Adv();
        settle();

        std::string stored =
            *engine::storage::FileUtils::getInstance().readFile(writable() + "list_adv.xml");
        // Compared byte for byte: a list that is kept must not even be rewritten in another
        // layout.
        EXPECT_EQ(stored == before, !c.replaced);
        EXPECT_EQ(settings().getInt("DATACHECK_FILE_ADV", 0), c.replaced ? c.check : 5);
        // The position belongs to the replaced list, so a new list starts again from its first
        // entry.
        EXPECT_EQ(settings().getInt("POS_NEXT_ADV", 0), c.replaced ? 0 : 2);
        ASSERT_EQ(feed_->getListAdv().size(), 1u);
        EXPECT_EQ(feed_->getListAdv()[0]->getName(), c.replaced ? "star" : "sea");
        // The kept list's pictures were not all known to be there: they are fetched again.
        EXPECT_EQ(requestsFor("/pic/sea.png"), seaFetches + (c.replaced ? 0 : 1));
        EXPECT_FALSE(feed_->getIsLoadingAdvData());
    }
}

// Each list answer leaves the cache holding only what the stored lists name: a newer adv list
// takes the older one's pictures with it, and a picture an earlier version of the game left
// goes at the next answer, while the banner list's picture and a write under way stay.
TEST_F(FeedTest, TheCacheKeepsOnlyThePicturesTheStoredListsName) {
    // The width comes from the first letter, 'a' giving 107 and 'c' giving 109, so a cached file's
    // width tells which picture it holds.
    for (const char* name : {"a.png", "b.png", "c.png", "wide.png"})
        picture(name, 10 + name[0]);
    answer("/feed/getAdv_xml.php", ok(advDocument(1, advItem(1, "a", pictureUrl("a.png")) +
                                                         advItem(2, "b", pictureUrl("b.png")))));
    answer("/feed/getBanner_xml.php",
           ok(bannerDocument(1, bannerItem(1, "x", pictureUrl("wide.png"), "", false, false))));
    launch();
    // launch() reads the banner list but does not fetch its picture; without this call
    // x_banner.png would not be in the cache.
    feed_->startUpdateBanner();
    settle();
    ASSERT_EQ(cacheFiles(), (std::vector<std::string>{"a.png", "b.png", "x_banner.png"}));

    const std::string cache = KOVAS_PromotionCache::folder();
    // The name carries this process's id, as a write still running in this process would, so the
    // clean-up has to leave it alone although no list names it.
    const std::string underWay = "c.png.writing-" + std::to_string(getpid()) + "-77.tmp";
    ASSERT_TRUE(engine::storage::atomicWrite(cache + "old_banner.png", pngOfWidth(5)));
    ASSERT_TRUE(engine::storage::atomicWrite(cache + underWay, "half a picture"));
    answer("/feed/getAdv_xml.php", ok(advDocument(2, advItem(3, "c", pictureUrl("c.png")))));
    // The stored check of 1 survives the restart, so the answer with check 2 is newer and takes
    // the place of the list naming a.png and b.png.
    restart();
    launch();
    EXPECT_EQ(cacheFiles(), (std::vector<std::string>{"c.png", underWay, "x_banner.png"}));
    EXPECT_EQ(cachedWidth("c.png"), 10 + 'c');
}

// The cache's caps hold against a list of more pictures than they allow: the pictures past
// either cap are not kept, with a log line, and those kept are whole.
TEST_F(FeedTest, TheCacheStaysWithinItsCaps) {
    // The caps are the number of files and then the bytes. The second case has room for three
    // pictures and 10 bytes more, which is too little for a fourth, so three of the eight are
    // kept.
    const struct {
        const char* what;
        kovas::KOVAS_PromotionCache::Caps caps;
        std::size_t kept;
    } cases[] = {
        {"the number of pictures", {5, 1u << 20}, 5},
        {"the bytes in all", {100, 3 * pngOfWidth(40).size() + 10}, 3},
    };
    // Counts on across the cases because the stored check survives restart(): a second list with
    // check 1 would not be newer and would be ignored.
    int check = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before restart() so that the launch below runs under these caps.
        limits_.cacheCaps = c.caps;
        restart();
        // A fresh capture for each case keeps the first case's lines out of the second case's
        // count.
        tests::LogCapture log;
        // Each list names pictures of its own: the one before it goes with its pictures.
        ++check;
        std::string items;
        for (int i = 0; i < 8; ++i) {
            // Not "p" + std::string: GCC 12 warns falsely of an overlapping copy there.
            const std::string name =
                std::string("p").append(std::to_string(check)) + "-" + std::to_string(i);
            answer("/pic/" + name + ".png", ok(pngOfWidth(40)));
            items += advItem(i + 1, name, pictureUrl(name + ".png"));
        }
        answer("/feed/getAdv_xml.php", ok(advDocument(check, items)));
        launch();
        const std::vector<std::string> kept = cacheFiles();
        EXPECT_EQ(kept.size(), c.kept);
        // One line is logged for each picture left out: 8 - 5 = 3 in the first case and 8 - 3 = 5
        // in the second.
        EXPECT_EQ(log.count(engine::core::LogCode::CacheFull), 8 - c.kept);
        for (const std::string& name : kept)
            EXPECT_EQ(cachedWidth(name), 40) << name;
    }
}

TEST_F(FeedTest, TheMainPagePictureTurnsThroughTheListAndWrapsAround) {
    picture("a.png", 11);
    picture("b.png", 12);
    picture("c.png", 13);
    answer("/feed/getAdv_xml.php", ok(advDocument(1, advItem(1, "a", pictureUrl("a.png")) +
                                                         advItem(2, "b", pictureUrl("b.png")) +
                                                         advItem(3, "c", pictureUrl("c.png")))));
    launch();
    struct Case {
        int stored;  // "POS_NEXT_ADV" before the call; absent when below -100
        float width;
        int after;
    };
    // The stored position is brought into range when it is read, not when it is written. With
    // three pictures, 7 gives 7 % 3 = 1, which is b.png of width 12, and stores 2; position 2
    // shows c.png and stores 3, which the next call reads as 0. An absent or negative position
    // starts at the first picture.
    const Case cases[] = {{-1000, 11, 1}, {7, 12, 2}, {2, 13, 3}, {3, 11, 1}, {-1, 11, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        if (c.stored < -100)
            settings().remove("POS_NEXT_ADV");
        else
            settings().setInt("POS_NEXT_ADV", c.stored);
        engine::scene::Sprite* sprite = feed_->loadCurrentAdvImage();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize().width, c.width);
        EXPECT_EQ(settings().getInt("POS_NEXT_ADV", 0), c.after);
    }
}

TEST_F(FeedTest, WithoutPicturesThePlaceholderShowsAndTheListIsAskedForAgain) {
    // Serves as the measure: a shown sprite counts as the placeholder when its content size
    // matches this one's.
    engine::scene::Sprite* placeholder =
        engine::scene::Sprite::create(KOVAS_AdvManager::kPlaceholder);
    ASSERT_NE(placeholder, nullptr);

    // An empty list.
    settings().setInt("DATACHECK_FILE_ADV", 4);
    engine::scene::Sprite* shown = feed_->loadCurrentAdvImage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getContentSize(), placeholder->getContentSize());
    EXPECT_EQ(settings().getInt("DATACHECK_FILE_ADV", -1), 0);

    // A complete list whose kept picture no longer decodes.
    picture("sea.png", 11);
    answer("/feed/getAdv_xml.php", ok(advDocument(1, advItem(1, "sea", pictureUrl("sea.png")))));
    launch();
    ASSERT_TRUE(feed_->checkAdvImagesAndSetUDEF());
    // Overwritten only after the completeness check has passed, so the failure comes up when the
    // sprite is made and not as a missing file.
    ASSERT_TRUE(engine::storage::atomicWrite(feed_->getCachePath() + "sea.png", "not a picture"));
    shown = feed_->loadCurrentAdvImage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getContentSize(), placeholder->getContentSize());
    EXPECT_EQ(settings().getInt("DATACHECK_FILE_ADV", -1), 0);
}

TEST_F(FeedTest, OfflineTheStoredListsAndPicturesAreUsedAndNobodyIsAsked) {
    picture("sea.png", 11);
    picture("sea-wide.png", 40);
    answer("/feed/getAdv_xml.php", ok(advDocument(1, advItem(1, "sea", pictureUrl("sea.png")))));
    answer("/feed/getBanner_xml.php",
           ok(bannerDocument(1, bannerItem(1, "sea", pictureUrl("sea-wide.png"),
                                           pictureUrl("sea-tall.png"), false, false))));
    launch();
    feed_->startUpdateBanner();
    settle();
    // Taken after the banner's picture has arrived too; any later request, for a list or a
    // picture, would raise it.
    const std::size_t asked = server_.requests().size();

    restart();
    // Has to come between restart() and launch(), since launch() is what would send the requests.
    bridge_->connection = 0;
    launch();
    EXPECT_EQ(server_.requests().size(), asked);
    ASSERT_EQ(feed_->getListAdv().size(), 1u);
    ASSERT_NE(feed_->getCurrentBanner(), nullptr);
    EXPECT_EQ(feed_->getCurrentBanner()->getFileName(), "sea_banner.png");
    EXPECT_TRUE(bridge_->existCacheFile("sea_banner.png"));
    engine::scene::Sprite* shown = feed_->loadCurrentAdvImage();
    ASSERT_NE(shown, nullptr);
    // Width 11 is that of the picture served in the first run, so the sprite was made from the
    // cached file.
    EXPECT_EQ(shown->getContentSize().width, 11.f);

    // No server set at all works the same way.
    restart();
    // The connection is back, so only the missing server address can hold the requests back now.
    bridge_->connection = 1;
    feed_->setServerUrl("");
    settings().setString("PROMOTION_SERVER_URL", "");
    launch();
    EXPECT_EQ(server_.requests().size(), asked);
    EXPECT_EQ(feed_->getListAdv().size(), 1u);
}

}  // namespace
}  // namespace promotion_test
