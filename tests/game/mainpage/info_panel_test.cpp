// The information panel opened from the main page's info button, driven with real touches: the
// gate in front of it and of every link, the list of cards and its scrolling, the sound
// switches stored in the settings file, the newsletter sign-up against a real server on
// 127.0.0.1, closing and Back (also during the slide), and the hidden debug switch. Pictures
// of the panel are kept as test-output/panels/info-<shape>-<state>.png in the build tree.
#include <chrono>
#include <filesystem>
#include <mutex>

#include "KOVAS/information/KOVAS_InfoLayer.h"
#include "KOVAS/language/KOVAS_LocalizedString.h"
#include "KOVAS/pages/KOVAS_LoadingLayer.h"
#include "KOVAS/pages/KOVAS_PieceCount.h"
#include "KOVAS/promotion/KOVAS_AdvManager.h"
#include "KOVAS/promotion/KOVAS_PopupManager.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "KOVAS/widgets/KOVAS_CheckBox.h"
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "KOVAS/widgets/KOVAS_KidsControlPopUp.h"
#include "KOVAS/widgets/KOVAS_LabelTTF.h"
#include "KOVAS/widgets/KOVAS_MessageBox.h"
#include "engine/core/FrameStats.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/net/LoopbackHttpServer.h"
#include "tests/game/mainpage/MainPageFixture.h"
#include "tests/game/mainpage/PictureFolder.h"
#include "tests/support/LogCapture.h"

namespace mainpage_test {
namespace {

using engine::core::Vec2;
using engine::scene::Node;
using engine::storage::SettingsStore;
using kovas::KOVAS_InfoLayer;
using kovas::KOVAS_KidsControlButton2;
using kovas::KOVAS_KidsControlPopUp;
using tests::Reply;

constexpr float kDropIn = 1.05f;  // a panel's elastic drop-in, settled
// The wait after a gate or panel is dismissed. passGate() spends it after tapping the digit, so
// time measured from the passed gate already includes 0.4 seconds when that helper returns.
constexpr float kDropOut = 0.4f;
// Small windows keep the many frames of these checks quick; the pictures use real sizes.
constexpr engine::core::Size kWide{640.f, 400.f}, kSquare{512.f, 384.f};

// Records what the panel asks of the platform besides links and analytics.
class InfoBridge : public tests::RecordingBridge {
  public:
    // Each request becomes one string in `calls`, in the order it arrives, so a test can compare
    // what was asked and in which order with a single vector comparison.
    void openReviewsPage() override { calls.push_back("openReviewsPage"); }
    void openFacebookUrlScheme(const std::string& app, const std::string& web) override {
        calls.push_back("openFacebookUrlScheme " + app + " " + web);
    }
    // Fixed answers that come back in the checks: the version in the about line, the identifier as
    // the appid part of the site link. Changing either means changing those expectations too.
    std::string getAppVersion() override { return "2.4.1"; }
    std::string getBundleIdentifier() override { return "com.velmora.quintaro"; }
};

// The middle of a node's own rectangle, in window points.
Vec2 centreOf(const Node* node) {
    // Starting from the node's own space lets convertToWorldSpace apply the place and scale of its
    // parents, including the list's scroll offset. The point is true only for the moment it is
    // computed, so take it again after scrolling or sliding.
    const auto& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2{size.width * 0.5f, size.height * 0.5f});
}

template <typename T>
T* findChild(const Node* parent) {
    for (Node* child : parent->getChildren())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

class InfoPanelTest : public MainPageTest {
  protected:
    // May run twice for one test: the picture test calls it after each window shape, and the test
    // framework calls it once more at the end. Clearing previousSettings_ makes the second run
    // skip the settings step.
    void TearDown() override {
        popups()->setWallClock(nullptr);
        feed()->setServerUrl("");
        MainPageTest::TearDown();
        // An empty path means there is nothing to give back, either because begin() did not get as
        // far as saving one or because an earlier call has already restored it.
        if (!previousSettings_.empty()) SettingsStore::getInstance().open(previousSettings_);
        previousSettings_.clear();
    }

    static kovas::KOVAS_PopupManager* popups() {
        return kovas::KOVAS_PopupManager::sharedInstance();
    }
    static kovas::KOVAS_AdvManager* feed() { return kovas::KOVAS_AdvManager::sharedInstance(); }

    // The main page after its entrance, on fresh settings, with nothing due to pop up.
    void begin(engine::core::Size window) {
        // The window comes first, then the recording bridge, settings and clock, and the page
        // last, so that the page is built with all of them already in place.
        start(window);
        // Both pointers name the same bridge: `bridge_` is the fixture's view of it, `info_` the
        // typed one used by the tests here.
        bridge_ = info_ = tests::installSharedBridge<InfoBridge>();
        // messageShown() casts the panel's box to KOVAS_MessageBox, so boxes have to be made by
        // this factory for their text to be read.
        kovas::KOVAS_Services::get().createMessageBox = &kovas::KOVAS_MessageBox::createForRequest;
        // Saved before the store is opened on the test's file; the other way round, TearDown()
        // would reopen the temporary file instead of the earlier one.
        previousSettings_ = SettingsStore::getInstance().getFilePath();
        settingsFile_ = h().writableFolder() + "/settings.json";
        SettingsStore::getInstance().open(settingsFile_);
        // Times in this setting are minutes. Ten thousand minutes past the fixed clock keeps the
        // rating pop-up from covering the page during a test.
        SettingsStore::getInstance().setInt("MINUTES_NEXT_POPUP_VOTE", kNow + 10000);
        SettingsStore::getInstance().setString("NEWSLETTER_URL", server_.url("/subscribe"));
        // The clock gives seconds while kNow counts minutes. Standing 30 seconds into the minute,
        // a whole-number division by 60 gives exactly kNow, which lets the rating test compare
        // stored minutes without a tolerance.
        popups()->setWallClock([] { return kNow * 60LL + 30; });
        ASSERT_NE(runMainPage(), nullptr);
        // The info button is a child of the bar, which slides in from the right. A tap aimed
        // before the bar has arrived would use a passing position.
        h().runFor(2.5f);
    }

    KOVAS_KidsControlButton2* infoButton() const {
        // The bar holds several guarded buttons, told apart here by their picture's file name. The
        // result is null when none matches.
        for (Node* child : mainPage()->getBarSprite()->getChildren())
            if (auto* b = dynamic_cast<KOVAS_KidsControlButton2*>(child))
                if (b->getfilename() == "main_btn_info.png") return b;
        return nullptr;
    }

    // Looked up afresh by tag on each call, so null means that no panel hangs on the page: before
    // the gate is passed, and again once the panel has dropped out.
    KOVAS_InfoLayer* panel() const {
        return dynamic_cast<KOVAS_InfoLayer*>(
            mainPage()->getChildByTag(kovas::KOVAS_PageLayer::kInfoPanelTag));
    }

    // A gate is a child of the layer whose button was tapped: the page for the info button, the
    // panel for the panel's own links. Asking the wrong layer gives null.
    static KOVAS_KidsControlPopUp* gateOn(const Node* layer) {
        return dynamic_cast<KOVAS_KidsControlPopUp*>(
            layer->getChildByTag(KOVAS_KidsControlPopUp::kTag));
    }

    // Taps the right digit of the gate shown on `layer`, once it has dropped in.
    void passGate(const Node* layer) {
        // The digits move while the gate drops in, so the tap point is taken only after it has
        // settled.
        h().runFor(kDropIn);
        KOVAS_KidsControlPopUp* gate = gateOn(layer);
        ASSERT_NE(gate, nullptr);
        // Digits are tagged with their value, so the gate's answer is also the tag of the child to
        // tap.
        h().tap(centreOf(gate->getPanelNode()->getChildByTag(gate->getAnswer())));
        h().runFor(kDropOut);
        EXPECT_EQ(gateOn(layer), nullptr);
    }

    // The info button, its gate passed, and the panel settled.
    KOVAS_InfoLayer* openPanel() {
        // Leaves the panel settled and owning the Back key. The result is null if the panel did
        // not open, so callers check it before using it.
        h().tap(centreOf(infoButton()));
        EXPECT_EQ(panel(), nullptr) << "the panel waits for the gate";
        passGate(mainPage());
        h().runFor(kDropIn);
        return panel();
    }

    // Scrolls the list (without animation) so that `node` shows in the middle of the view.
    void bringIntoView(const Node* node) {
        engine::ui::ScrollView* list = panel()->getListView();
        // In container space a node's place does not depend on how far the list is scrolled, so
        // the wanted offset follows directly, without knowing the present one.
        const Vec2 inContainer = list->getContainer()->convertToNodeSpace(centreOf(node));
        // A point at height p in the container shows at p plus the offset in the view. With a view
        // 300 high and a centre at 500, the offset is 150 - 500 = -350, which puts that centre at
        // 150.
        float y = list->getViewSize().height * 0.5f - inContainer.y;
        // Nodes near either end of the list cannot reach the middle. The clamp stops at the ends a
        // finger could reach: the smallest offset shows the top, the largest the bottom.
        y = std::clamp(y, list->minContainerOffset().y, list->maxContainerOffset().y);
        list->setContentOffset({0.f, y});
        h().step();
    }

    // The centre is computed after the scroll, since the same node stood elsewhere in the window
    // before it.
    void tapInList(const Node* node) {
        bringIntoView(node);
        h().tap(centreOf(node));
    }

    // The text of the message box the panel shows, or "" when none.
    std::string messageShown() const {
        // A box of another type or one without a label also gives "", so a test that expects
        // silence should check getmbox() as well.
        auto* box = dynamic_cast<kovas::KOVAS_MessageBox*>(panel()->getmbox());
        return box && box->getLabel() ? box->getLabel()->getString() : "";
    }

    kovas::KOVAS_MessageBox* messageBox() const {
        return dynamic_cast<kovas::KOVAS_MessageBox*>(panel()->getmbox());
    }
    // A node's box in world points.
    static engine::core::Rect onScreen(const Node* node) {
        const engine::core::Rect own = node->getBoundingBox();
        const Vec2 low = node->getParent()->convertToWorldSpace(own.origin);
        const Vec2 high = node->getParent()->convertToWorldSpace({own.getMaxX(), own.getMaxY()});
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }

    // Steps frames until the list's answer is in (bounded in real time, so a fault fails).
    void waitForAnswer() {
        // The answer comes from server threads in real time, while the game moves only when a
        // frame is stepped; hence the loop steps frames but measures its limit with a real clock.
        // After 20 seconds it simply returns, and the caller's icon checks fail.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!panel()->getOkIcon()->isVisible() && !panel()->getErrorIcon()->isVisible() &&
               std::chrono::steady_clock::now() < until)
            h().step();
    }

    // Set the reply before the request is sent: the server reads it, under the same lock, when the
    // request arrives.
    void setReply(Reply reply) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(reply);
    }

    InfoBridge* info_ = nullptr;
    // Path of the store in use before begin(); empty while there is nothing to restore.
    std::string previousSettings_;
    std::string settingsFile_;
    std::mutex mutex_;  // the server answers on its own threads
    // The answer to any request that is not for the feed's configuration, so to the newsletter
    // sign-up too.
    Reply reply_;
    std::string configDocument_;
    // Declared after the lock and the replies because its callback uses them. Members are
    // destroyed in reverse order, so the server goes first and the callback does not outlive what
    // it reads.
    tests::LoopbackHttpServer server_{[this](const tests::ReceivedRequest& request) {
        std::lock_guard lock(mutex_);
        if (request.target.ends_with("getConfig_xml.php"))
            return Reply{Reply::Kind::Respond, 200, configDocument_};
        return reply_;
    }};
};

// The four cases share one page, so each has to hand it back as it found it: no panel, no
// question, and the Back key with the page. A case that leaves something behind makes the next one
// fail.
TEST_F(InfoPanelTest, OpensBehindTheGateAtItsTopAndEveryWayOfClosingGivesBackTheBackKey) {
    struct Case {
        const char* name;
        float openFor;  // seconds after the gate was passed
        bool byBack;
    };
    const Case cases[] = {
        {"close button", kDropIn, false},
        {"Back key", kDropIn, true},
        {"Back during the slide in", 0.2f, true},
        {"close button during the slide in", 0.4f, false},
    };
    begin(kWide);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h().tap(centreOf(infoButton()));
        EXPECT_EQ(panel(), nullptr);
        passGate(mainPage());
        // passGate() has already spent kDropOut since the tap, so only the rest is waited here:
        // for a settled panel 1.05 - 0.4 = 0.65 seconds.
        h().runFor(c.openFor - kDropOut);
        KOVAS_InfoLayer* shown = panel();
        ASSERT_NE(shown, nullptr);
        // Holds the panel alive after the page has removed it, so that isRunning() can still be
        // asked below.
        engine::core::RefPtr<KOVAS_InfoLayer> keep(shown);
        EXPECT_EQ(shown->getLocalZOrder(), kovas::KOVAS_PageLayer::kInfoPanelZOrder);
        // The Back key has one owner at a time: while the panel is up the page must not react to
        // it, or one press would close the panel and ask about quitting.
        EXPECT_FALSE(mainPage()->isKeyBackButtonEnabled());
        EXPECT_TRUE(shown->isKeyBackButtonEnabled());

        if (c.byBack) {
            h().pressBack();
            h().pressBack();  // a second Back while it drops out changes nothing
        } else {
            h().tap(centreOf(shown->getCloseButton()));
        }
        h().runFor(kDropOut);
        EXPECT_EQ(panel(), nullptr);
        EXPECT_FALSE(shown->isRunning()) << "nothing is left half open";
        EXPECT_TRUE(mainPage()->isKeyBackButtonEnabled());
        // The page's own Back works again: it asks whether to quit.
        h().pressBack();
        EXPECT_NE(mainPage()->getmbox(), nullptr);
        // The question is taken away so that the next case starts from the bare page.
        mainPage()->removeMessageBox();
        h().step();
    }
}

TEST_F(InfoPanelTest, TheListShowsFourCardsFromTheRateCardDownAndScrollsWithAFinger) {
    begin(kWide);
    KOVAS_InfoLayer* shown = openPanel();
    ASSERT_NE(shown, nullptr);
    engine::ui::ScrollView* list = shown->getListView();
    ASSERT_EQ(shown->getCards().size(), 4u);
    // At its top: the rate card's upper edge one gap under the view's.
    EXPECT_FLOAT_EQ(list->getContentOffset().y, list->minContainerOffset().y);
    // World heights grow upwards, so a card further down the list has a smaller value than the one
    // before it.
    const auto top = [](const Node* n) {
        return n->convertToWorldSpace(Vec2{0.f, n->getContentSize().height}).y;
    };
    const float viewTop = top(list);
    EXPECT_LT(top(shown->getCards()[0]), viewTop);
    // The gap above the first card has to be less than a tenth of the view's height, which also
    // shows that the list did not open scrolled past it.
    EXPECT_GT(top(shown->getCards()[0]), viewTop - 0.1f * list->getViewSize().height);
    for (std::size_t i = 1; i < shown->getCards().size(); ++i)
        EXPECT_LT(top(shown->getCards()[i]), top(shown->getCards()[i - 1]));
    // The about line tells the version the platform reports.
    EXPECT_NE(shown->getAboutLabel()->getString().find("Version: 2.4.1 (f)"), std::string::npos);

    // Dragged upwards beside the buttons, the list shows what lies further down, and stops at
    // the information card's bottom however far it is pushed.
    const Vec2 low = list->convertToWorldSpace(
        Vec2{list->getViewSize().width * 0.08f, list->getViewSize().height * 0.15f});
    // The finger starts 15% up the view and ends at 85%, so the whole drag stays inside the list.
    const Vec2 high = low + Vec2{0.f, list->getViewSize().height * 0.7f};
    h().drag(low, high, 12);
    h().runFor(2.f);
    EXPECT_GT(list->getContentOffset().y, list->minContainerOffset().y + 100.f);
    // Eight more pushes go well past the end on purpose. The three seconds afterwards let the list
    // stop coasting and return from any overshoot before its offset is compared.
    for (int i = 0; i < 8; ++i)
        h().drag(low, high, 6);
    h().runFor(3.f);
    EXPECT_NEAR(list->getContentOffset().y, list->maxContainerOffset().y, 0.5f);
    const auto bottom = [](const Node* n) { return n->convertToWorldSpace(Vec2{}).y; };
    // The last card's lower edge lies above the view's, so the card can be read to its end.
    EXPECT_GT(bottom(shown->getCards()[3]), bottom(list));
}

TEST_F(InfoPanelTest, AFingerThatScrollsFromAButtonDoesNotPressIt) {
    struct Case {
        const char* name;
        // Zero does not mean a still finger: it selects the branch that goes up 30% of the list's
        // height and returns to where it began.
        float moveShare;  // of the list's height, upwards
        bool gate;
    };
    const Case cases[] = {
        {"a tap that wobbles a little", 0.01f, true},
        {"a drag that scrolls", 0.3f, false},
        {"a drag that scrolls and comes back", 0.f, false},
    };
    begin(kWide);
    KOVAS_InfoLayer* shown = openPanel();
    ASSERT_NE(shown, nullptr);
    engine::ui::ScrollView* list = shown->getListView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases leave the list scrolled; from the top, the rate button is at the same
        // place each time and there is room to scroll.
        list->jumpToTop();
        h().step();
        const float before = list->getContentOffset().y;
        const Vec2 from = centreOf(shown->getRateButton());
        const Vec2 to = from + Vec2{0.f, list->getViewSize().height * c.moveShare};
        if (c.moveShare > 0.f) {
            h().drag(from, to, 8);
        } else {
            h().touchBegan(0, from);
            // The finger is lifted exactly where it went down, on the button. Only the way it
            // travelled tells this from a tap, so a check of the end point alone would press the
            // button.
            h().touchMoved(0, from + Vec2{0.f, list->getViewSize().height * 0.3f});
            h().touchMoved(0, from);
            h().touchEnded(0, from);
        }
        h().runFor(0.1f);
        EXPECT_EQ(gateOn(shown) != nullptr, c.gate);
        // Only the real drag has to leave the list moved. The 1% wobble and the drag that comes
        // back are judged by the gate alone.
        if (c.moveShare > 0.1f) {
            EXPECT_GT(list->getContentOffset().y, before + 20.f);
        }
        // Back dismisses the gate, so the next case starts with the panel uncovered.
        if (gateOn(shown)) h().pressBack();
        h().runFor(2.f);
        EXPECT_EQ(gateOn(shown), nullptr);
    }
}

TEST_F(InfoPanelTest, EveryLinkAndTheRatingWaitForTheGate) {
    struct Case {
        const char* name;
        // A pointer to the panel's getter, so that the table can name a button before any panel
        // exists; it is called on the open panel inside the loop.
        KOVAS_KidsControlButton2* (KOVAS_InfoLayer::*button)() const;
        int connection;
        std::vector<std::string> calls;  // after the gate, in order
        bool voted;
        // Key of the localized text, or "" when no box may appear.
        const char* message;
    };
    const Case cases[] = {
        {"rate",
         &KOVAS_InfoLayer::getRateButton,
         1,
         {"openReviewsPage", "trackEvent Vote|InfoLayer|Vote Click|0"},
         true,
         ""},
        {"rate offline", &KOVAS_InfoLayer::getRateButton, 0, {}, false, "noconnessione"},
        {"instagram",
         &KOVAS_InfoLayer::getInstagramButton,
         1,
         {"trackEvent Instagram|InfoLayer|Goto Page|0",
          "openURL https://www.instagram.com/velmora.example"},
         false,
         ""},
        {"facebook",
         &KOVAS_InfoLayer::getFacebookButton,
         1,
         {"trackEvent Facebook|InfoLayer|Goto Page|0",
          "openFacebookUrlScheme fb://page/000000000000000 "
          "https://www.facebook.com/velmora.example"},
         false,
         ""},
        {"privacy",
         &KOVAS_InfoLayer::getPrivacyButton,
         1,
         {"openURL https://www.velmora.example/privacy"},
         false,
         ""},
        {"site",
         &KOVAS_InfoLayer::getSiteButton,
         1,
         {"openURL https://www.velmora.example/apps?appid=com.velmora.quintaro&source=cfg"},
         false,
         ""},
    };
    begin(kSquare);
    KOVAS_InfoLayer* shown = openPanel();
    ASSERT_NE(shown, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& s = SettingsStore::getInstance();
        s.setBool("ISVOTED", false);
        // Ten minutes ahead differs both from begin()'s value and from the rated one, so an
        // unchanged time can be told from a pushed one. Four weeks are 28 * 24 * 60 = 40320
        // minutes.
        s.setInt("MINUTES_NEXT_POPUP_VOTE", kNow + 10);
        info_->connection = c.connection;
        // Opening the panel, and each earlier case, may have left entries; the exact comparison
        // after the gate needs an empty list.
        info_->calls.clear();
        KOVAS_KidsControlButton2* button = (shown->*c.button)();
        ASSERT_NE(button, nullptr);
        tapInList(button);
        ASSERT_NE(gateOn(shown), nullptr) << "the gate comes first";
        EXPECT_TRUE(info_->calls.empty());
        EXPECT_FALSE(shown->isKeyBackButtonEnabled());  // the gate has it
        passGate(shown);
        // The whole list is compared, so an extra call, a missing one or a different order fails.
        // Offline, the list must stay empty: no page is opened and no rating is reported.
        EXPECT_EQ(info_->calls, c.calls);
        EXPECT_EQ(s.getBool("ISVOTED", false), c.voted);
        // Rating here pushes the rating pop-up four weeks away.
        EXPECT_EQ(s.getInt("MINUTES_NEXT_POPUP_VOTE", -1), c.voted ? kNow + 40320 : kNow + 10);
        EXPECT_EQ(messageShown(),
                  *c.message ? kovas::KOVAS_LocalizedString(c.message, "") : std::string());
        shown->removeMessageBox();
        h().step();
        EXPECT_TRUE(shown->isKeyBackButtonEnabled());
        EXPECT_EQ(panel(), shown) << "the panel stays open";
    }
}

TEST_F(InfoPanelTest, TheSoundSwitchesAreStoredInTheSettingsFileAndShownAgain) {
    struct Case {
        const char* name;
        // The state before the taps, stored as "disabled" flags; each tap turns its own switch
        // round.
        bool effectsOff, musicOff;
    };
    const Case cases[] = {
        {"both on, turned off", false, false},
        {"both off, turned on", true, true},
        {"effects on, music off", false, true},
    };
    begin(kWide);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& s = SettingsStore::getInstance();
        s.setBool("SFX_DISABLED", c.effectsOff);
        s.setBool("MUSIC_DISABLED", c.musicOff);
        audio()->stopBackgroundMusic();
        // The tune has to play whenever the music flag says on, since turning the music off is
        // checked by finding the sound that was stopped.
        if (!c.musicOff) audio()->playBackgroundMusic("maintheme.mp3", true);
        KOVAS_InfoLayer* shown = openPanel();
        ASSERT_NE(shown, nullptr);
        kovas::KOVAS_CheckBox* effects = shown->getEffectsSwitch();
        kovas::KOVAS_CheckBox* music = shown->getMusicSwitch();
        // The check mark stands for "on", the opposite of the stored flag.
        EXPECT_EQ(effects->getImageCheck()->isVisible(), !c.effectsOff);
        EXPECT_EQ(music->getImageCheck()->isVisible(), !c.musicOff);

        // Cleared after the panel has opened, so that what is recorded from here on comes from the
        // two switches.
        sounds_->started.clear();
        sounds_->stopped.clear();
        // Taken while the tune still plays: its id is what finds the stop record afterwards.
        const int tuneId = audio()->getMusicId();
        tapInList(effects);
        EXPECT_EQ(effects->getImageCheck()->isVisible(), c.effectsOff);
        const double tappedAt = h().clock().now();
        tapInList(music);
        EXPECT_EQ(music->getImageCheck()->isVisible(), c.musicOff);
        if (c.musicOff) {
            // Turned on: the tune plays at once, at the music's volume.
            const auto tune = sounds_->startedLike("maintheme.mp3");
            ASSERT_EQ(tune.size(), 1u);
            // Two frames are allowed because tapInList() steps one itself to bring the switch into
            // view before it taps.
            EXPECT_LE(tune[0].at - tappedAt, 2 * testsupport::Harness::kFrame);
            EXPECT_FLOAT_EQ(audio()->getPlayer()->getVolume(audio()->getMusicId()), 0.3f);
        } else {
            // Looked up by its id: the taps' own sounds may end by themselves meanwhile.
            const tests::Sound* cut = sounds_->stopOf(tuneId);
            ASSERT_NE(cut, nullptr);
            EXPECT_EQ(cut->file, "maintheme.mp3");
            EXPECT_EQ(cut->reason, engine::audio::StopReason::Stopped);
        }

        // On disk, and read back by the next panel.
        s.open(settingsFile_);
        EXPECT_EQ(s.getBool("SFX_DISABLED", !c.effectsOff), !c.effectsOff);
        EXPECT_EQ(s.getBool("MUSIC_DISABLED", !c.musicOff), !c.musicOff);
        h().pressBack();
        h().runFor(kDropOut);
        KOVAS_InfoLayer* again = openPanel();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getEffectsSwitch()->getImageCheck()->isVisible(), c.effectsOff);
        EXPECT_EQ(again->getMusicSwitch()->getImageCheck()->isVisible(), c.musicOff);
        h().pressBack();
        h().runFor(kDropOut);
    }
    // The last case turned the music on, so the tune is still playing when the loop ends.
    audio()->stopBackgroundMusic();
}

TEST_F(InfoPanelTest, ThePiecesChoiceIsStoredAsAWordAndShownAgainAfterARestart) {
    using kovas::KOVAS_PieceCount;
    struct Case {
        const char* name;
        std::size_t tapped;  // fewer, as drawn, more
        const char* word;
    };
    const Case cases[] = {{"more", 2, "more"}, {"fewer", 0, "fewer"}, {"as drawn", 1, "as-drawn"}};
    begin(kWide);
    // A fresh game shows "as drawn" chosen.
    KOVAS_InfoLayer* first = openPanel();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getPieceButtons().size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(first->getPieceButtons()[k]->getColor().r == 255, k == 1) << k;
    h().pressBack();
    h().runFor(kDropOut);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KOVAS_InfoLayer* shown = openPanel();
        ASSERT_NE(shown, nullptr);
        tapInList(shown->getPieceButtons().at(c.tapped));
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(shown->getPieceButtons()[k]->getColor().r == 255, k == c.tapped) << k;
        // On disk as a readable word, read back by a store that starts from the file.
        EXPECT_NE(tests::TempFolder::read(settingsFile_)
                      .find(std::string("\"PUZZLE_PIECES\": \"") + c.word + "\""),
                  std::string::npos);
        SettingsStore::getInstance().open(settingsFile_);
        EXPECT_EQ(KOVAS_PieceCount::stored(), KOVAS_PieceCount::kChoices[c.tapped]);
        h().pressBack();
        h().runFor(kDropOut);
        KOVAS_InfoLayer* again = openPanel();
        ASSERT_NE(again, nullptr);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(again->getPieceButtons()[k]->getColor().r == 255, k == c.tapped) << k;
        h().pressBack();
        h().runFor(kDropOut);
    }
}

TEST_F(InfoPanelTest, TheSignUpTellsTheChildHowItWent) {
    struct Case {
        const char* name;
        const char* address;
        Reply reply;
        bool reachable;  // false: the list's address points at a closed port
        bool sent;       // the server saw the address
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        // clang-format off
        {"malformed",       "@home.it",    {},                                    true,  false, false, "newsletter_ko"},
        {"subscribed",      "mum@home.it", {Reply::Kind::Respond, 200, "OK"},     true,  true,  true,  "newsletter_ok"},
        {"already listed",  "mum@home.it", {Reply::Kind::Respond, 409, "exists"}, true,  true,  true,  "newsletter_ok"},
        {"refused",         "mum@home.it", {Reply::Kind::Respond, 400, "no"},     true,  true,  false, "newsletter_ko"},
        {"network failure", "mum@home.it", {},                                    false, false, false, "noconnessione"},
        // clang-format on
    };
    begin(kWide);
    KOVAS_InfoLayer* shown = openPanel();
    ASSERT_NE(shown, nullptr);
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setReply(c.reply);
        SettingsStore::getInstance().setString(
            "NEWSLETTER_URL", c.reachable ? server_.url("/subscribe") : "http://127.0.0.1:1/x");
        tapInList(shown->getSignUpButton());
        ASSERT_TRUE(shown->isMailOpen());
        engine::ui::EditBox* field = shown->getMailField();
        EXPECT_TRUE(shown->getMailBackground()->isVisible());
        EXPECT_TRUE(field->isEditing()) << "the keyboard opens";
        EXPECT_FALSE(shown->getListView()->isTouchEnabled());
        EXPECT_FALSE(shown->getRateButton()->getEnabled());
        EXPECT_FALSE(shown->getOkIcon()->isVisible());
        EXPECT_FALSE(shown->getErrorIcon()->isVisible());

        field->insertText(c.address);
        field->pressDone();
        waitForAnswer();
        EXPECT_EQ(shown->getOkIcon()->isVisible(), c.ok);
        EXPECT_EQ(shown->getErrorIcon()->isVisible(), !c.ok);
        if (c.sent) {
            ASSERT_TRUE(server_.waitForRequests(++sent));
            EXPECT_EQ(server_.requests().back().body.rfind("email=mum%40home.it&", 0), 0u);
        }
        // Two seconds later the entry closes and the message says how it went.
        h().runFor(1.9f);
        EXPECT_TRUE(shown->isMailOpen());
        h().runFor(0.2f);
        EXPECT_FALSE(shown->isMailOpen());
        EXPECT_FALSE(shown->getMailBackground()->isVisible());
        EXPECT_LT(shown->getMailBackground()->getPositionY(), 0.f);
        EXPECT_EQ(field->getText(), "");
        EXPECT_EQ(messageShown(), kovas::KOVAS_LocalizedString(c.message, ""));
        // Once dropped in, the message and the card's button both show.
        h().runFor(1.2f);
        ASSERT_NE(messageBox(), nullptr);
        const engine::core::Rect message = onScreen(messageBox()->getPanel());
        EXPECT_FALSE(message.intersectsRect(onScreen(shown->getSignUpButton())))
            << "the message covers SIGN UP";
        EXPECT_GE(message.getMinY(), 0.f);
        EXPECT_LE(message.getMaxY(), engine::scene::Director::getInstance().getWinSize().height);
        EXPECT_TRUE(shown->getListView()->isTouchEnabled());
        EXPECT_TRUE(shown->getRateButton()->getEnabled());
        shown->removeMessageBox();
        h().step();
    }
    EXPECT_EQ(server_.requests().size(), sent) << "a malformed address is never sent";
}

TEST_F(InfoPanelTest, TheEntryClosesWithBackOrAnEmptyAddressAndRetypingKeepsItOpen) {
    begin(kWide);
    KOVAS_InfoLayer* shown = openPanel();
    ASSERT_NE(shown, nullptr);
    engine::ui::EditBox* field = shown->getMailField();

    // Back closes the entry, not the panel, and says nothing.
    tapInList(shown->getSignUpButton());
    ASSERT_TRUE(shown->isMailOpen());
    field->insertText("half@typ");
    h().pressBack();
    EXPECT_FALSE(shown->isMailOpen());
    EXPECT_EQ(panel(), shown);
    // The missing box is checked directly, not through messageShown(), so that a box without text
    // would be noticed too.
    EXPECT_EQ(shown->getmbox(), nullptr);
    EXPECT_EQ(field->getText(), "");
    EXPECT_EQ(field->getPlaceholder(), kovas::KOVAS_LocalizedString("email", ""));

    // Done on an empty field closes it too.
    tapInList(shown->getSignUpButton());
    field->pressDone();
    EXPECT_FALSE(shown->isMailOpen());
    EXPECT_EQ(shown->getmbox(), nullptr);

    // A malformed address shows the error; typing again within the two seconds keeps the
    // entry open for the corrected one.
    tapInList(shown->getSignUpButton());
    field->insertText("mum@home");
    field->pressDone();
    // No waiting is needed: a malformed address is turned down on the spot, without asking the
    // server.
    EXPECT_TRUE(shown->getErrorIcon()->isVisible());
    h().runFor(1.f);
    h().tap(centreOf(field));
    EXPECT_TRUE(field->isEditing());
    EXPECT_FALSE(shown->getErrorIcon()->isVisible());
    // One second before the tap and two after make three since Done was pressed, past the moment
    // when the first attempt would have closed the entry.
    h().runFor(2.f);
    EXPECT_TRUE(shown->isMailOpen());

    // Offline the entry does not open.
    h().pressBack();
    info_->connection = 0;
    tapInList(shown->getSignUpButton());
    EXPECT_FALSE(shown->isMailOpen());
    EXPECT_EQ(messageShown(), kovas::KOVAS_LocalizedString("noconnessione", ""));
}

TEST_F(InfoPanelTest, TheHiddenDebugSwitchNeedsItsPatternAndTheFeedsPermission) {
    struct Case {
        const char* name;
        int siteClicks, facebookClicks, feedMode;
        bool debugAfter;
    };
    const Case cases[] = {
        {"pattern, allowed", KOVAS_InfoLayer::kDebugSiteClicks,
         KOVAS_InfoLayer::kDebugFacebookClicks, 1, true},
        {"one site click too many", KOVAS_InfoLayer::kDebugSiteClicks + 1,
         KOVAS_InfoLayer::kDebugFacebookClicks, 1, false},
        // Last, so the shared feed is left without debugging.
        {"pattern, not allowed", KOVAS_InfoLayer::kDebugSiteClicks,
         KOVAS_InfoLayer::kDebugFacebookClicks, 0, false},
    };
    begin(kSquare);
    feed()->setServerUrl(server_.url("/feed"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The lock ends with this block. Held during the wait below, it would block the
            // server's callback, and the configuration could not arrive.
            std::lock_guard lock(mutex_);
            configDocument_ = "<listConfigRoot><configDebugMode>" + std::to_string(c.feedMode) +
                              "</configDebugMode></listConfigRoot>";
        }
        feed()->loadKOVAS_Config();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (feed()->hasPendingRequests() && std::chrono::steady_clock::now() < until)
            h().step();
        // A feed that did not answer in time fails here, before the click pattern is judged with
        // an old permission.
        ASSERT_EQ(feed()->getConfigDebugMode(), c.feedMode);
        SettingsStore::getInstance().setBool("DEBUG_MODE", false);

        KOVAS_InfoLayer* shown = openPanel();
        ASSERT_NE(shown, nullptr);
        // Each click opens a gate that the grown-up leaves unanswered.
        for (auto [button, clicks] : {std::pair{shown->getSiteButton(), c.siteClicks},
                                      std::pair{shown->getFacebookButton(), c.facebookClicks}})
            for (int i = 0; i < clicks; ++i) {
                tapInList(button);
                ASSERT_NE(gateOn(shown), nullptr);
                // Back refuses the gate, yet the click still counts: the pattern is made of taps
                // on the buttons, not of links opened.
                h().pressBack();
                h().runFor(kDropOut);
            }
        EXPECT_TRUE(info_->calls.empty() || info_->calls.back().rfind("openURL", 0) != 0);
        // The pattern alone switches nothing; the setting changes only once the panel has been
        // closed.
        EXPECT_FALSE(SettingsStore::getInstance().getBool("DEBUG_MODE", false));
        h().pressBack();
        h().runFor(kDropOut);
        EXPECT_EQ(panel(), nullptr);
        EXPECT_EQ(SettingsStore::getInstance().getBool("DEBUG_MODE", false), c.debugAfter);
    }
}

// The panel's pictures are decoded on the loader's thread: from the gate's answer until the
// panel has dropped in, no frame decodes a picture, a finger meanwhile reaches nothing below,
// and the panel shows its pictures.
TEST_F(InfoPanelTest, OpensWithItsPicturesDecodedOffTheFrame) {
    begin(kWide);
    auto& textures = engine::render::TextureCache::getInstance();
    ASSERT_EQ(textures.getTextureForKey("info_bg.png"), nullptr);
    auto& stats = engine::core::FrameStats::shared();
    stats.setEnabled(true);
    h().tap(centreOf(infoButton()));
    h().runFor(kDropIn);
    KOVAS_KidsControlPopUp* gate = gateOn(mainPage());
    ASSERT_NE(gate, nullptr);
    h().tap(centreOf(gate->getPanelNode()->getChildByTag(gate->getAnswer())));
    std::string decoded = stats.getLastFrameNotes();
    bool waited = false;
    for (int frame = 0; frame < 120 && !panel(); ++frame) {
        if (findChild<kovas::KOVAS_LoadingLayer>(mainPage()) && !waited) {
            waited = true;
            // A theme button under the waiting panel takes no tap.
            h().tap(centreOf(mainPage()->getMenuButtons().front()));
        } else {
            h().step();
        }
        decoded += stats.getLastFrameNotes();
    }
    EXPECT_TRUE(waited) << "the panel's pictures were there before it was asked for";
    ASSERT_NE(panel(), nullptr);
    for (int frame = 0; frame < 70; ++frame) {
        h().step();
        decoded += stats.getLastFrameNotes();
    }
    stats.setEnabled(false);
    EXPECT_EQ(decoded.find("picture:"), std::string::npos) << decoded;
    EXPECT_EQ(game::GameManager::sharedInstance()->getKey(), 0) << "no theme was chosen";
    ASSERT_NE(panel()->getBackground(), nullptr);
    EXPECT_EQ(panel()->getBackground()->getTexture(), textures.getTextureForKey("info_bg.png"));
    EXPECT_EQ(findChild<kovas::KOVAS_LoadingLayer>(mainPage()), nullptr);
    EXPECT_TRUE(h().saveScreenshot(panelPicturePath("info-loaded")));
}

// A damaged picture of the panel is logged on the way in; the panel opens without it.
TEST_F(InfoPanelTest, ADamagedPictureIsLoggedAndThePanelOpensWithoutIt) {
    tests::PictureFolder pictures;
    pictures.text("icon_news.png", "not a picture");
    tests::LogCapture log;
    begin(kWide);
    ASSERT_NE(openPanel(), nullptr);
    EXPECT_GE(log.count(engine::core::LogCode::AssetDecodeFailed), 1u);
    EXPECT_EQ(findChild<kovas::KOVAS_LoadingLayer>(mainPage()), nullptr);
    // The page below has its Back key again once the panel is closed.
    h().tap(centreOf(panel()->getCloseButton()));
    h().runFor(kDropOut);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(mainPage()->isKeyBackButtonEnabled());
}

TEST_F(InfoPanelTest, PicturesOfThePanel) {
    struct Shot {
        const char* shape;
        engine::core::Size window;
    };
    const Shot shots[] = {{"16x10", {1280.f, 800.f}}, {"4x3", {1024.f, 768.f}}};
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.shape);
        begin(shot.window);
        KOVAS_InfoLayer* shown = openPanel();
        ASSERT_NE(shown, nullptr);
        const std::string prefix = std::string("info-") + shot.shape + "-";
        EXPECT_TRUE(h().saveScreenshot(panelPicturePath(prefix + "top")));
        // The music switched off, so both looks of a switch show.
        tapInList(shown->getMusicSwitch());
        tapInList(shown->getPieceButtons().at(2));
        bringIntoView(shown->getEffectsSwitch());
        EXPECT_TRUE(h().saveScreenshot(panelPicturePath(prefix + "settings")));
        bringIntoView(shown->getFacebookButton());
        EXPECT_TRUE(h().saveScreenshot(panelPicturePath(prefix + "social")));
        bringIntoView(shown->getSiteButton());
        EXPECT_TRUE(h().saveScreenshot(panelPicturePath(prefix + "information")));
        tapInList(shown->getSignUpButton());
        shown->getMailField()->insertText("mum@home");
        shown->getMailField()->pressDone();
        h().step();
        EXPECT_TRUE(h().saveScreenshot(panelPicturePath(prefix + "email")));
        // The answer's message, with the card it came from.
        h().runFor(3.5f);
        EXPECT_TRUE(h().saveScreenshot(panelPicturePath(prefix + "answer")));
        TearDown();
    }
}

}  // namespace
}  // namespace mainpage_test
