// The pop-ups on returning to the main page: the schedule in the settings decides between the
// promotion banner, the platform's rating sheet, the game's rating pop-up and nothing, on a
// fixed wall clock; the rating pop-up's buttons move the schedule on. Pictures of both pop-ups
// are kept as test-output/panels/<name>.png in the build tree.
#include <filesystem>
#include <memory>

#include "KOVAS/promotion/KOVAS_AdvManager.h"
#include "KOVAS/promotion/KOVAS_PopupManager.h"
#include "KOVAS/promotion/KOVAS_PromoBox.h"
#include "KOVAS/promotion/KOVAS_PromotionCache.h"
#include "KOVAS/promotion/KOVAS_VotePopup.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "KOVAS/widgets/KOVAS_KidsControlPopUp.h"
#include "engine/core/FrameStats.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/storage/SettingsStore.h"
#include "tests/game/mainpage/MainPageFixture.h"
#include "tests/support/PagePicture.h"

namespace mainpage_test {
namespace {

using engine::storage::SettingsStore;
using kovas::KOVAS_PopupManager;

// A bridge whose platform may offer its own rating sheet and that records the store visits.
class ReviewBridge : public tests::RecordingBridge {
  public:
    // The schedule takes the answer as "the platform has shown its own sheet": with true the page
    // is expected to get no rating pop-up, with false the game's own one is due.
    bool requestReview() override { return platformSheet; }
    void openReviewsPage() override { calls.push_back("openReviewsPage"); }
    // False unless a case asks for the sheet; setUpSchedule() copies the case's value here, so a
    // sheet does not carry over into the next case.
    bool platformSheet = false;
};

// What the main page holds after the decision. The platform's own rating sheet reads as Nothing,
// because it adds no child to the page.
enum class Shown { Nothing, Promotion, Rating };

// One row of the schedule table: the settings before the main page runs, then what is expected
// afterwards. The defaults describe a rating that is due, so a row names just the fields in which
// it differs. Times are in minutes. The rows use designated initialisers, which must follow the
// order of declaration, so moving a field here can stop rows from compiling.
struct Schedule {
    const char* name;
    // The counted page takes one from both, so the default 1 reaches 0 and lets a pop-up through,
    // while a row that starts one of them at 2 ends with 1 left and shows nothing.
    int sessionLeft = 1, totalLeft = 1;  // before the one counted page
    // The last pop-up lies 2000 minutes back, more than the 1440 of a day, and both next times
    // passed a minute ago. An id of 0 leaves the choice open; the row with 1 shows nothing.
    int lastPopup = kNow - 2000, nextVote = kNow - 1, nextPromo = kNow - 1, nextId = 0;
    bool showed = false, clicked = false, disabled = false;
    // Given in hours although the settings count minutes: 48 moves the next promotion to kNow +
    // 2880. With 0 the banner is due while BANNER_SHOWED is false and gives way to the rating once
    // it is true.
    int repeatHours = -1;  // a current banner with this repeat time; -1: none
    // False leaves the banner set but its file missing from the cache folder; the choice is then
    // expected to go on to the rating.
    bool bannerPicture = true;
    bool platformSheet = false;
    // False skips actionEvent(), so both counters keep their value and the main page finds no
    // action pending.
    bool counted = true;
    Shown shown;
    // Settings after the decision; -1: unchanged.
    int lastAfter = -1, nextPromoAfter = -1, totalAfter = 0, sessionAfter = 0, nextIdAfter = 0;
};

// Runs the main page under a prepared schedule. begin() comes first, since it sets reviews_ and
// opens the test's own settings file, which setUpSchedule() writes to; then setUpSchedule() and
// runMainPage() follow for each case, and shown() reads the result from the page.
class PopupScheduleTest : public MainPageTest {
  protected:
    // PicturesOfBothPopups also calls this by hand after each shot, so it runs once more at the
    // end of that test. Clearing previousSettings_ keeps that extra run from opening the settings
    // file again.
    void TearDown() override {
        // Both managers are shared instances that outlive the test, so its banner and its fixed
        // clock would otherwise carry over into the next one.
        auto* feed = kovas::KOVAS_AdvManager::sharedInstance();
        feed->setCurrentBanner(nullptr);
        KOVAS_PopupManager::sharedInstance()->setWallClock(nullptr);
        // Leave no pending action for the next test's main page.
        if (harness_) KOVAS_PopupManager::sharedInstance()->chooseAndShowPopup();
        // The pop-ups still shown close with the harness and write their schedule first.
        MainPageTest::TearDown();
        // This has to follow the base's TearDown: reopened earlier, the previous settings file
        // would receive the schedule that the closing pop-ups write.
        if (!previousSettings_.empty()) SettingsStore::getInstance().open(previousSettings_);
        previousSettings_.clear();
    }

    // Opens the window and puts the bridge, the settings file and the wall clock under the test's
    // control. It is called once for a window, before the first setUpSchedule().
    void begin(engine::core::Size window) {
        start(window);
        // One object behind two pointers: the fixture works with bridge_, while reviews_ gives
        // access to platformSheet.
        bridge_ = reviews_ = tests::installSharedBridge<ReviewBridge>();
        // Read before the open() below, which replaces the path that TearDown() has to restore.
        previousSettings_ = SettingsStore::getInstance().getFilePath();
        SettingsStore::getInstance().open(h().writableFolder() + "/settings.json");
        // The clock gives seconds and kNow counts minutes. The extra 30 puts the time in the
        // middle of the minute, so whole division by 60 gives kNow again; 60LL does the product in
        // long long, where it cannot overflow an int.
        KOVAS_PopupManager::sharedInstance()->setWallClock([] { return kNow * 60LL + 30; });
    }

    // Writes the settings a case starts from, sets its banner and counts its page. The ASSERT
    // inside needs the void return type and leaves just this function: after a failure the test's
    // own body goes on.
    void setUpSchedule(const Schedule& c) {
        // A pop-up left by the case before closes with its page and moves the schedule on.
        engine::scene::Director::getInstance().replaceScene(engine::scene::Scene::create());
        // The old page has to be gone before the settings are written, or its pop-up's closing
        // would overwrite this case's values.
        h().step();
        auto& s = SettingsStore::getInstance();
        // The whole schedule is written for each case, default values too, because the decision
        // before has changed several of these keys.
        s.setInt("ACTIONS_GAME_LEFT_SESSION", c.sessionLeft);
        s.setInt("ACTIONS_GAME_LEFT_TOTAL", c.totalLeft);
        s.setInt("TIME_LAST_POPUP", c.lastPopup);
        s.setInt("MINUTES_NEXT_POPUP_VOTE", c.nextVote);
        s.setInt("MINUTES_NEXT_POPUP_PROMO", c.nextPromo);
        s.setInt("ID_NEXT_POPUP", c.nextId);
        s.setBool("BANNER_SHOWED", c.showed);
        s.setBool("BANNER_CLICKED", c.clicked);
        s.setBool("BANNER_DISABLED", c.disabled);
        reviews_->platformSheet = c.platformSheet;
        // A negative repeat sets no banner but does not remove an earlier one either; the loop
        // over the schedule table does that itself after each case.
        if (c.repeatHours >= 0) {
            const std::string file = "rocket_banner.png";
            // An earlier case may have left the file in the cache folder, and the case without a
            // downloaded picture would then find it.
            std::filesystem::remove(kovas::KOVAS_PromotionCache::folder() + file);
            if (c.bannerPicture) {
                // The 400 by 300 shape matters to the banner test, which expects the height to be
                // 300/400 of the width.
                ASSERT_TRUE(tests::writePagePicture(kovas::KOVAS_PromotionCache::folder() + file,
                                                    400, 300, {{0, 0, 400, 300, 40, 120, 220}}));
            }
            // The name "rocket" comes back in the tracked events and the market address in the
            // openURL call, so the tests compare against both texts.
            kovas::KOVAS_AdvManager::sharedInstance()->setCurrentBanner(
                std::make_shared<kovas::KOVAS_Banner>(
                    3, "rocket", file.c_str(), "https://feed.example/l.png",
                    "https://feed.example/p.png", "market://details?id=rocket", nullptr, nullptr,
                    c.repeatHours, false, false));
        }
        // Stands for one page visited since the last return: it lowers both counters by one and
        // leaves the action pending that the main page's decision uses up.
        if (c.counted) KOVAS_PopupManager::sharedInstance()->actionEvent();
    }

    // Tells the pop-ups apart by the type of the page's direct children, so one that has closed
    // and left the page reads as Nothing. The page must be running, because mainPage() is used
    // without a check.
    Shown shown() const {
        Shown result = Shown::Nothing;
        for (auto* child : mainPage()->getChildren()) {
            if (dynamic_cast<kovas::KOVAS_PromoBox*>(child)) result = Shown::Promotion;
            if (dynamic_cast<kovas::KOVAS_VotePopup*>(child)) result = Shown::Rating;
        }
        return result;
    }

    ReviewBridge* reviews_ = nullptr;
    std::string previousSettings_;
};

// Runs the main page once per row and compares the pop-up, the settings and the tracked events.
// Rating rows keep TIME_LAST_POPUP, since the rating pop-up writes its schedule when it closes,
// whereas a promotion writes it on being shown.
TEST_F(PopupScheduleTest, ReturningToTheMainPageShowsThePopupThatIsDue) {
    // Most rows change one condition of a rating that is due. A last pop-up exactly 1440 minutes
    // ago still blocks the next one. A shown banner refills the counters to 8 and 2 and, with a
    // repeat of 48 hours, is next due at kNow + 48 * 60 = kNow + 2880; with a repeat of 0 that
    // time is kNow itself.
    const Schedule cases[] = {
        {.name = "rating due, no banner", .shown = Shown::Rating},
        {.name = "actions left overall", .totalLeft = 2, .shown = Shown::Nothing, .totalAfter = 1},
        {.name = "actions left this session",
         .sessionLeft = 2,
         .shown = Shown::Nothing,
         .sessionAfter = 1},
        {.name = "a pop-up within the day", .lastPopup = kNow - 1440, .shown = Shown::Nothing},
        {.name = "rating not due yet", .nextVote = kNow + 1, .shown = Shown::Nothing},
        {.name = "another pop-up next", .nextId = 1, .shown = Shown::Nothing},
        {.name = "no page counted since the last return",
         .counted = false,
         .shown = Shown::Nothing,
         .totalAfter = 1,
         .sessionAfter = 1},
        {.name = "platform rating sheet", .platformSheet = true, .shown = Shown::Nothing},
        {.name = "banner due",
         .repeatHours = 48,
         .shown = Shown::Promotion,
         .lastAfter = kNow,
         .nextPromoAfter = kNow + 2880,
         .totalAfter = 8,
         .sessionAfter = 2,
         .nextIdAfter = -1},
        {.name = "banner of no repeat, not shown yet",
         .repeatHours = 0,
         .shown = Shown::Promotion,
         .lastAfter = kNow,
         .nextPromoAfter = kNow,
         .totalAfter = 8,
         .sessionAfter = 2,
         .nextIdAfter = -1},
        {.name = "banner of no repeat, shown before",
         .showed = true,
         .repeatHours = 0,
         .shown = Shown::Rating},
        {.name = "banner opened before",
         .clicked = true,
         .repeatHours = 48,
         .shown = Shown::Rating},
        {.name = "banners switched off",
         .disabled = true,
         .repeatHours = 48,
         .shown = Shown::Rating},
        {.name = "banner not due yet",
         .nextPromo = kNow + 1,
         .repeatHours = 48,
         .shown = Shown::Rating},
        {.name = "banner picture not downloaded",
         .repeatHours = 48,
         .bannerPicture = false,
         .shown = Shown::Rating},
        {.name = "banner picture missing and rating not due",
         .nextVote = kNow + 5,
         .repeatHours = 48,
         .bannerPicture = false,
         .shown = Shown::Nothing},
    };
    begin({1280.f, 800.f});
    for (const Schedule& c : cases) {
        SCOPED_TRACE(c.name);
        setUpSchedule(c);
        // Cleared after the set-up, because closing the previous case's pop-up may have left calls
        // that belong to that case.
        reviews_->calls.clear();
        ASSERT_NE(runMainPage(), nullptr);
        h().step();  // a pop-up's pictures come from the loader's thread in the next frame
        EXPECT_EQ(shown(), c.shown);
        // The return uses the pending action up even when the decision is to show nothing;
        // otherwise a later return could act on it without a newly counted page.
        EXPECT_FALSE(KOVAS_PopupManager::sharedInstance()->isActionPending());

        const auto& s = SettingsStore::getInstance();
        // The default of -9 is a value no row expects, so a missing key fails the comparison
        // instead of passing as 0.
        EXPECT_EQ(s.getInt("TIME_LAST_POPUP", -9), c.lastAfter < 0 ? c.lastPopup : c.lastAfter);
        EXPECT_EQ(s.getInt("MINUTES_NEXT_POPUP_PROMO", -9),
                  c.nextPromoAfter < 0 ? c.nextPromo : c.nextPromoAfter);
        EXPECT_EQ(s.getInt("ACTIONS_GAME_LEFT_TOTAL", -9), c.totalAfter);
        EXPECT_EQ(s.getInt("ACTIONS_GAME_LEFT_SESSION", -9), c.sessionAfter);
        // nextIdAfter is 0 by default, so the row that starts with id 1 expects it back at 0 after
        // a return that showed nothing.
        EXPECT_EQ(s.getInt("ID_NEXT_POPUP", -9), c.nextIdAfter < 0 ? c.nextId : c.nextIdAfter);
        // Showing the promotion sets the flag, and a flag that was set before stays set whatever
        // is shown.
        EXPECT_EQ(s.getBool("BANNER_SHOWED", false), c.showed || c.shown == Shown::Promotion);
        // The tracked event is the one trace of the platform's sheet here, as shown() cannot see
        // it.
        EXPECT_EQ(hasCall("trackEvent Vote|requestReview||0"), c.platformSheet);
        EXPECT_EQ(hasCall("trackEvent Banner|View|rocket|0"), c.shown == Shown::Promotion);
        EXPECT_EQ(hasCall("trackEvent Vote|Popup|Open|0"), c.shown == Shown::Rating);
        // setUpSchedule() leaves a banner in place when a row has none, so it is dropped here
        // before the next row.
        kovas::KOVAS_AdvManager::sharedInstance()->setCurrentBanner(nullptr);
    }
}

// Leaves the rating pop-up by its close button, by rating online and by rating offline. Rating
// online puts the next one off by 40320 minutes, which is 28 days; the other two ways give 10080
// minutes, a week, and leave ISVOTED false.
TEST_F(PopupScheduleTest, ClosingOrUsingTheRatingPopupMovesTheScheduleOn) {
    struct Case {
        const char* name;
        bool rate;
        // Handed to the bridge as its connection state: 0 in the offline case, 1 in the others.
        int connection;
        bool voted;
        int nextVote;
        bool storeOpened;
    };
    const Case cases[] = {
        {"closed without rating", false, 1, false, kNow + 10080, false},
        {"rated online", true, 1, true, kNow + 40320, true},
        {"rated offline", true, 0, false, kNow + 10080, false},
    };
    begin({1280.f, 800.f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUpSchedule({.name = c.name, .shown = Shown::Rating});
        // setUpSchedule() does not touch this key, and the true left by the online case would
        // spoil the check of the offline case after it.
        SettingsStore::getInstance().setBool("ISVOTED", false);
        reviews_->connection = c.connection;
        ASSERT_NE(runMainPage(), nullptr);
        h().step();  // its pictures come from the loader's thread
        auto* popup = dynamic_cast<kovas::KOVAS_VotePopup*>(
            mainPage()->getChildByTag(kovas::KOVAS_PageLayer::kVotePopupTag));
        ASSERT_NE(popup, nullptr);
        // Gives the pop-up time to come to rest, so that the tap below meets the close button
        // where its position says it is.
        h().runFor(1.2f);
        EXPECT_FALSE(mainPage()->isKeyBackButtonEnabled());  // the pop-up has it
        reviews_->calls.clear();
        // The tap aims 20 units left of and below the button's position. That position is in the
        // parent's space, so the parent converts it to window coordinates.
        if (c.rate)
            popup->onBtnVoteClick(popup->getVoteButton());  // as a passed gate calls it
        else
            h().tap(popup->getCloseButton()->getParent()->convertToWorldSpace(
                popup->getCloseButton()->getPosition() - engine::core::Vec2{20.f, 20.f}));
        h().runFor(0.5f);
        EXPECT_EQ(mainPage()->getChildByTag(kovas::KOVAS_PageLayer::kVotePopupTag), nullptr);
        EXPECT_TRUE(mainPage()->isKeyBackButtonEnabled());

        const auto& s = SettingsStore::getInstance();
        EXPECT_EQ(s.getBool("ISVOTED", false), c.voted);
        // Leaving the pop-up in any of the three ways counts as a pop-up shown now and refills the
        // counters to the same 8 and 2 as a promotion.
        EXPECT_EQ(s.getInt("TIME_LAST_POPUP", -9), kNow);
        EXPECT_EQ(s.getInt("MINUTES_NEXT_POPUP_VOTE", -9), c.nextVote);
        EXPECT_EQ(s.getInt("ACTIONS_GAME_LEFT_TOTAL", -9), 8);
        EXPECT_EQ(s.getInt("ACTIONS_GAME_LEFT_SESSION", -9), 2);
        EXPECT_EQ(hasCall("openReviewsPage"), c.storeOpened);
        // The click is tracked together with the store visit, so rating offline leaves neither
        // call.
        EXPECT_EQ(hasCall("trackEvent Vote|Popup|Vote Click|0"), c.storeOpened);
    }
}

// The last part of the name rests on BANNER_CLICKED: the schedule table's row with that flag set
// shows the rating although a banner is current.
TEST_F(PopupScheduleTest, TheBannerOpensItsStorePageBehindTheGateAndIsNeverDueAgain) {
    begin({1024.f, 768.f});
    setUpSchedule({.name = "banner", .repeatHours = 48, .shown = Shown::Promotion});
    ASSERT_NE(runMainPage(), nullptr);
    h().runFor(1.2f);
    kovas::KOVAS_PromoBox* box = nullptr;
    for (auto* child : mainPage()->getChildren())
        if (auto* b = dynamic_cast<kovas::KOVAS_PromoBox*>(child)) box = b;
    ASSERT_NE(box, nullptr);
    // The banner fills 80 % of the window along its limiting side, all of it on the screen.
    const auto banner = box->getBannerButton()->getBoundingBox().size;
    // Window and picture are both 4:3, so the two sides limit alike: 0.8 * 1024 = 819.2 wide and
    // 614.4 high, which is also 0.8 * 768.
    EXPECT_NEAR(banner.width, 0.8f * 1024.f, 0.5f);
    EXPECT_NEAR(banner.height, 0.8f * 1024.f * 300.f / 400.f, 0.5f);

    reviews_->calls.clear();
    // The middle is worked out in the panel node's own space and converted, because tap() takes
    // window coordinates.
    const auto middle = box->getPanelNode()->convertToWorldSpace(
        engine::core::Vec2{banner.width * 0.5f, banner.height * 0.5f});
    h().tap(middle);
    h().runFor(1.2f);
    EXPECT_FALSE(hasCall("openURL market://details?id=rocket"));  // the gate came first
    EXPECT_NE(box->getChildByTag(kovas::KOVAS_KidsControlPopUp::kTag), nullptr);
    box->getBannerButton()->eventUnlocked(nullptr);  // the grown-up passed it
    h().runFor(1.f);
    EXPECT_TRUE(hasCall("openURL market://details?id=rocket"));
    EXPECT_TRUE(hasCall("trackEvent Banner|Tap|rocket|0"));
    EXPECT_TRUE(SettingsStore::getInstance().getBool("BANNER_CLICKED", false));
    // The page has its Back key again, so the box no longer holds it after the store was opened.
    EXPECT_TRUE(mainPage()->isKeyBackButtonEnabled());
}

// Back arrives 0.2 s into the slide, before the pop-up has come to rest. It must still leave the
// page whole, hand the Back key back to it and write the schedule once.
TEST_F(PopupScheduleTest, BackDuringThePopupsSlideClosesItWhole) {
    begin({1280.f, 800.f});
    setUpSchedule({.name = "rating", .shown = Shown::Rating});
    ASSERT_NE(runMainPage(), nullptr);
    h().runFor(0.2f);  // still dropping in
    h().pressBack();
    h().pressBack();  // a second Back while it drops out changes nothing
    h().runFor(0.5f);
    EXPECT_EQ(shown(), Shown::Nothing);
    EXPECT_TRUE(mainPage()->isKeyBackButtonEnabled());
    // The same week as after the close button: Back counts as closing without rating.
    EXPECT_EQ(SettingsStore::getInstance().getInt("MINUTES_NEXT_POPUP_VOTE", -9), kNow + 10080);
}

// Neither pop-up decodes its pictures on a frame: they come from the loader's thread and the
// pop-up springs up with them. Here the pop-up is chosen on an ordinary frame of the page.
TEST_F(PopupScheduleTest, BothPopupsDecodeTheirPicturesOffTheFrame) {
    begin({1280.f, 800.f});
    auto& stats = engine::core::FrameStats::shared();
    for (bool banner : {false, true}) {
        SCOPED_TRACE(banner ? "promotion" : "rating");
        // With no page counted the main page opens without a pop-up although one is due, so the
        // page's own loading is over before the choice is made.
        setUpSchedule({.name = "due later",
                       .repeatHours = banner ? 48 : -1,
                       .counted = false,
                       .shown = Shown::Nothing});
        ASSERT_NE(runMainPage(), nullptr);
        h().runFor(0.5f);
        ASSERT_EQ(shown(), Shown::Nothing);
        // Supplies the missing action: the counters go from 1 to 0 and the choice posted next
        // finds something pending.
        KOVAS_PopupManager::sharedInstance()->actionEvent();
        // Posted instead of called directly, so that the choice runs inside a step() and whatever
        // it decodes lands in the notes of a measured frame.
        engine::core::MainThreadQueue::shared().post(
            [] { KOVAS_PopupManager::sharedInstance()->chooseAndShowPopup(); });
        // Switched on this late so that the pictures of the main page itself stay out of the
        // notes.
        stats.setEnabled(true);
        std::string decoded;
        for (int frame = 0; frame < 70; ++frame) {
            h().step();
            // The notes cover one frame, so they are gathered after each step; a look after the
            // loop would see the last frame alone.
            decoded += stats.getLastFrameNotes();
        }
        stats.setEnabled(false);
        // Without this check the missing notes would prove nothing, since a pop-up that did not
        // come up decodes no picture either.
        EXPECT_EQ(shown(), banner ? Shown::Promotion : Shown::Rating);
        EXPECT_EQ(decoded.find("picture:"), std::string::npos) << decoded;
    }
}

TEST_F(PopupScheduleTest, PicturesOfBothPopups) {
    struct Shot {
        const char* name;
        engine::core::Size window;
        bool banner;
    };
    const Shot shots[] = {
        {"rating-16x10", {1280.f, 800.f}, false},
        {"rating-4x3", {1024.f, 768.f}, false},
        {"promotion-16x10", {1280.f, 800.f}, true},
        {"promotion-4x3", {1024.f, 768.f}, true},
    };
    // The window size is fixed in begin(), so each shot goes through begin() and TearDown() of its
    // own.
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        begin(shot.window);
        // The expected value is not read in this test; the banner set below decides which pop-up
        // comes.
        Schedule c{.name = shot.name, .shown = Shown::Rating};
        if (shot.banner) c.repeatHours = 48;
        setUpSchedule(c);
        ASSERT_NE(runMainPage(), nullptr);
        // Long enough for the pop-up to come to rest, so the picture does not catch it halfway.
        h().runFor(1.2f);
        EXPECT_TRUE(h().saveScreenshot(panelPicturePath(shot.name)));
        // Puts the previous settings path back, so the next begin() saves that one and not the
        // path of this shot's file.
        TearDown();
    }
}

}  // namespace
}  // namespace mainpage_test
