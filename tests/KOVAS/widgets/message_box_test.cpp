// The message box on a real page: its layout, the answers with their callbacks and sounds, the
// page under it blocked and its Back key handed back, timed notices on the manual clock, and
// the page base's showMessageBox.
#include <gtest/gtest.h>

#include "KOVAS/touch/KOVAS_TouchObject.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "KOVAS/widgets/KOVAS_MessageBox.h"
#include "tests/KOVAS/widgets/TestPage.h"
#include "tests/KOVAS/widgets/WidgetFixture.h"

namespace widgets_test {
namespace {

using engine::core::RefPtr;
using engine::core::Vec2;
using kovas::KOVAS_Button;
using kovas::KOVAS_MessageBox;
using kovas::KOVAS_selector;

// Each test gets a page with a touch object under the place where a box will appear, and a log
// that collects the names of the callbacks. A box is created, wired to the log and added to the
// page by show(), then answered by taps, the Back key or elapsed time. The log then tells which
// answer was given and that the box closed once. The page counts the Back presses that reach it,
// which shows who holds the key.
class MessageBoxTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        openPage();
    }

    // Called again after start() when a test wants another window size; the log, the page and the
    // touch object are then all replaced.
    void openPage() {
        log_ = CallbackLog::create();
        page_ = TestPage::create();
        scene()->addChild(page_);
        under_ = kovas::KOVAS_TouchObject::create("kidscontrol_btn_5.png");
        under_->setPosition(0.2f * winSize().width, 0.5f * winSize().height);  // beside the panel
        // A press that got through the box would write "pressed", so an empty log proves it was
        // swallowed.
        under_->setSelectorPressed(log_.get(), KOVAS_selector(&CallbackLog::pressed));
        page_->addChild(under_, 2);
        h().step();
    }

    // Connects the four callbacks before the box joins the page, so nothing it reports can be
    // missed. Sounds are cleared just before that too, which makes the opening sound the first one
    // counted. The page owns the box afterwards, and the returned pointer is valid until the box
    // leaves it.
    KOVAS_MessageBox* show(KOVAS_MessageBox* box) {
        EXPECT_NE(box, nullptr);
        box->setYesButtonPressedSelector(log_.get(), KOVAS_selector(&CallbackLog::yes));
        box->setNoButtonPressedSelector(log_.get(), KOVAS_selector(&CallbackLog::no));
        box->setTimeoutSelector(log_.get(), KOVAS_selector(&CallbackLog::timeout));
        box->setClosePanelSelector(log_.get(), KOVAS_selector(&CallbackLog::closed));
        sounds_.clear();
        page_->addChild(box, KOVAS_MessageBox::kZOrder);
        h().step();
        return box;
    }

    // The usual two-button box: the OK picture answers yes and the cancel picture answers no.
    KOVAS_MessageBox* question(const std::string& text = "Clear the whole drawing?") {
        return show(
            KOVAS_MessageBox::create(text, "popupmessage.png", 50.f, "btnok.png", "btncancel.png"));
    }

    // Null once the box has left the page. It finds boxes under the default tag, so those made
    // through showMessageBox with a tag of their own are looked up separately.
    KOVAS_MessageBox* shown() const {
        return dynamic_cast<KOVAS_MessageBox*>(page_->getChildByTag(KOVAS_MessageBox::kTag));
    }

    // Returns the panel's buttons in child order, which does not say which one is yes; callers
    // with two buttons tell them apart by picture.
    static std::vector<KOVAS_Button*> buttons(KOVAS_MessageBox* box) {
        std::vector<KOVAS_Button*> out;
        for (engine::scene::Node* child : box->getPanel()->getChildren())
            if (auto* b = dynamic_cast<KOVAS_Button*>(child)) out.push_back(b);
        return out;
    }
    // Converts from the parent's coordinates to the window's, where taps are given. The panel
    // moves while it drops in, so ask after it has settled.
    static Vec2 worldOf(engine::scene::Node* n) {
        return n->getParent()->convertToWorldSpace(n->getPosition());
    }

    RefPtr<CallbackLog> log_;
    TestPage* page_ = nullptr;
    kovas::KOVAS_TouchObject* under_ = nullptr;
};

// Checks the layout of a settled two-button box, then taps three times to show that the first
// answer shuts out the rest.
TEST_F(MessageBoxTest, TwoButtonsShareARowBelowTheTextAndYesAnswersOnce) {
    KOVAS_MessageBox* box = question();
    EXPECT_EQ(sounds_.started, std::vector<std::string>{"boing.mp3"});
    EXPECT_FALSE(page_->isKeyBackButtonEnabled());
    h().runFor(kDropIn);

    const auto row = buttons(box);
    ASSERT_EQ(row.size(), 2u);
    KOVAS_Button* yes = row[0]->getfilename() == "btnok.png" ? row[0] : row[1];
    KOVAS_Button* no = yes == row[0] ? row[1] : row[0];
    const engine::core::Size panel = box->getPanelSize();
    // The two stand evenly about the middle of the panel, 0.22 of its width to either side of 0.5.
    EXPECT_FLOAT_EQ(no->getPositionX(), 0.28f * panel.width);
    EXPECT_FLOAT_EQ(yes->getPositionX(), 0.72f * panel.width);
    EXPECT_FLOAT_EQ(no->getPositionY(), yes->getPositionY());
    // Heights grow upwards, so a smaller y is lower on the panel.
    EXPECT_LT(yes->getPositionY(), box->getLabel()->getPositionY());
    // The panel size is given before scaling; scaled, it takes half the window width, 640 of 1280.
    EXPECT_NEAR(panel.width * box->getPanel()->getScale(), 0.5f * winSize().width, 1e-3f);

    // Yes twice, then no: only the first answer counts.
    const Vec2 yesAt = worldOf(yes), noAt = worldOf(no);
    h().tap(yesAt);
    h().tap(yesAt);
    h().tap(noAt);
    // The answer and the close are both reported within the tap, without waiting for the panel to
    // leave.
    EXPECT_EQ(log_->joined(), "yes,closed");
    EXPECT_EQ(log_->senders.front(), box);
    // One for the opening and one for the closing. A second accepted answer would add to it.
    EXPECT_EQ(sounds_.count("boing.mp3"), 2u);
    h().runFor(kDropOut);
    EXPECT_EQ(shown(), nullptr) << "gone 0.3 s after the answer";
    EXPECT_TRUE(page_->isKeyBackButtonEnabled());
    h().pressBack();
    EXPECT_EQ(page_->backPresses, 1);
}

TEST_F(MessageBoxTest, OneButtonSitsCentredAndTheBoxBlocksThePage) {
    // The empty name for the second picture leaves that button out.
    KOVAS_MessageBox* box =
        show(KOVAS_MessageBox::create("Saved!", "popupmessage.png", 40.f, "btnok.png", ""));
    h().runFor(kDropIn);
    const auto row = buttons(box);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_FLOAT_EQ(row[0]->getPositionX(), 0.5f * box->getPanelSize().width);

    // Anywhere outside the buttons: swallowed, even over the page's own touch object.
    h().tap(under_->getPosition());
    h().tap({3.f, 3.f});
    EXPECT_EQ(log_->joined(), "");
    // Without setManageKeyBack the press goes nowhere: the page does not count it and the box
    // stays open.
    h().pressBack();
    EXPECT_EQ(page_->backPresses, 0) << "the box holds the Back key without ManageKeyBack";
    EXPECT_NE(shown(), nullptr);
}

// The same press is tried three times: during the drop-in, where it does nothing, on the settled
// box, where it answers no, and after the close, where it reaches the page.
TEST_F(MessageBoxTest, BackKeyAnswersNoButNotWhileThePanelMoves) {
    KOVAS_MessageBox* box = question();
    box->setManageKeyBack(true);
    h().runFor(0.3f);
    h().pressBack();
    EXPECT_EQ(log_->joined(), "") << "ignored during the drop-in";
    h().runFor(kDropIn);
    h().pressBack();
    EXPECT_EQ(log_->joined(), "no,closed");
    EXPECT_EQ(page_->backPresses, 0);
    h().runFor(kDropOut);
    EXPECT_EQ(shown(), nullptr);
    h().pressBack();
    EXPECT_EQ(page_->backPresses, 1);
}

// With no button pictures the box can only go by itself. With no second message either, the end of
// the delay closes it directly and the timeout callback stays silent.
TEST_F(MessageBoxTest, TimedNoticeClosesItselfWithoutTimingOut) {
    KOVAS_MessageBox* box = show(KOVAS_MessageBox::create("Saved!", "popupmessage.png", 40.f));
    EXPECT_TRUE(buttons(box).empty());
    box->setAutoCloseDelay(3, std::nullopt, false);
    // The two waits stop at 2.9 s and 3.1 s, on either side of the 3 s delay.
    h().runFor(2.9f);
    EXPECT_EQ(log_->joined(), "");
    h().runFor(0.2f);
    EXPECT_EQ(log_->joined(), "closed");
    h().runFor(kDropOut);
    EXPECT_EQ(shown(), nullptr);
}

// The delay ends by swapping the text instead of closing, and a second wait of four seconds begins
// from there.
TEST_F(MessageBoxTest, TimeoutMessageBouncesInAndClosesFourSecondsLater) {
    KOVAS_MessageBox* box = show(KOVAS_MessageBox::create("Saving", "popupmessage.png", 40.f));
    box->setAutoCloseDelay(3, std::string("Saved in your gallery"), false);
    h().runFor(3.05f);
    EXPECT_EQ(log_->joined(), "timeout");
    EXPECT_EQ(box->getLabel()->getString(), "Saved in your gallery");
    EXPECT_EQ(sounds_.count("boing.mp3"), 2u);
    // Short enough to catch the panel on its way down, more than 20 below the middle.
    h().runFor(0.07f);
    EXPECT_LT(box->getPanel()->getPositionY(), 0.5f * winSize().height - 20.f) << "the dip";
    h().runFor(1.f);
    EXPECT_FLOAT_EQ(box->getPanel()->getPositionY(), 0.5f * winSize().height);
    // By the end of this wait 3.92 s have passed since the timeout (0.05, 0.07, 1 and 2.8), so the
    // box must still be open. The 0.2 s below takes it past four.
    h().runFor(2.8f);
    EXPECT_EQ(log_->joined(), "timeout");
    h().runFor(0.2f);
    EXPECT_EQ(log_->joined(), "timeout,closed");
}

TEST_F(MessageBoxTest, TimeoutMessageWithOkWaitsForTheTap) {
    KOVAS_MessageBox* box = show(KOVAS_MessageBox::create("Saving", "popupmessage.png", 40.f));
    // The last argument adds an OK button to the second message, which then replaces the automatic
    // close.
    box->setAutoCloseDelay(3, std::string("Saved"), true);
    // The extra second lets the panel finish its bounce, so the button's position can be trusted
    // for the tap.
    h().runFor(3.05f + 1.f);
    const auto row = buttons(box);
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0]->getfilename(), "btnok.png");
    h().runFor(10.f);
    EXPECT_EQ(log_->joined(), "timeout") << "it waits";
    h().tap(worldOf(row[0]));
    // The added button reports through the same yes callback as an ordinary OK.
    EXPECT_EQ(log_->joined(), "timeout,yes,closed");
}

TEST_F(MessageBoxTest, AnAnswerBeforeTheDelayEndsClosesOnlyOnce) {
    KOVAS_MessageBox* box = question();
    box->setAutoCloseDelay(1, std::nullopt, false);
    h().runFor(0.9f);
    // Answered directly at 0.9 s, with no sender, while the one-second delay is still running. The
    // delay then runs out at 1 s on a box that is already closing and must not report a second
    // close.
    box->onBtnYesClick(nullptr);
    h().runFor(0.2f);  // the delay ends while the panel drops out
    h().runFor(kDropOut);
    EXPECT_EQ(log_->joined(), "yes,closed");
}

TEST_F(MessageBoxTest, PageBaseShowsNoticesThroughTheBox) {
    // The page base creates its boxes through this shared hook. It is global, so the test puts it
    // back to null at the end.
    kovas::KOVAS_Services::get().createMessageBox = &KOVAS_MessageBox::createForRequest;
    // A delay of 0 gives a box with one button that waits for a tap; the last number is the tag to
    // find it by.
    page_->showMessageBox("No connection", 0, "", false, false, 77);
    auto* box = dynamic_cast<KOVAS_MessageBox*>(page_->getChildByTag(77));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), KOVAS_MessageBox::kZOrder);
    h().runFor(kDropIn);
    EXPECT_NEAR(box->getPanelSize().width * box->getPanel()->getScale(), 0.4f * winSize().width,
                1e-3f);
    const auto row = buttons(box);
    ASSERT_EQ(row.size(), 1u);
    h().tap(worldOf(row[0]));
    h().runFor(kDropOut);
    // The page must also drop its own pointer to the box, not merely lose the child.
    EXPECT_EQ(page_->getmbox(), nullptr);
    EXPECT_EQ(page_->getChildByTag(77), nullptr);

    // With a delay of 2 the notice closes without a tap, and the page forgets it in the same way.
    page_->showMessageBox("Saved", 2, "", false, false, 78);
    ASSERT_NE(page_->getChildByTag(78), nullptr);
    h().runFor(2.1f + kDropOut);
    EXPECT_EQ(page_->getChildByTag(78), nullptr);
    EXPECT_EQ(page_->getmbox(), nullptr);
    kovas::KOVAS_Services::get().createMessageBox = nullptr;
}

// The tap on OK closes the page that asked, and with it the box and the button being
// released; the button still finishes its release (the sanitizer build checks the memory).
TEST_F(MessageBoxTest, TapOnABoxThatClosesItsPageEndsCleanly) {
    kovas::KOVAS_Services::get().createMessageBox = &KOVAS_MessageBox::createForRequest;
    // The first flag is true here and false in the test before; with it, the tap on OK takes the
    // whole page away.
    page_->showMessageBox("Time for a break", 0, "", true, false, 79);
    auto* box = dynamic_cast<KOVAS_MessageBox*>(page_->getChildByTag(79));
    ASSERT_NE(box, nullptr);
    h().runFor(kDropIn);
    const auto row = buttons(box);
    ASSERT_EQ(row.size(), 1u);
    // Saved as plain coordinates, because the button they came from does not outlive the tap.
    const Vec2 ok = worldOf(row[0]);
    page_ = nullptr;  // the scene holds the only reference, and the tap lets it go
    h().tap(ok);
    h().runFor(kDropOut);
    EXPECT_TRUE(scene()->getChildren().empty());
    // A second tap at the same spot, where no box, button or page is left to receive it.
    h().tap(ok);
    kovas::KOVAS_Services::get().createMessageBox = nullptr;
}

// The exit question as a player sees it, at the two window shapes the game is laid out for.
TEST_F(MessageBoxTest, Screenshots) {
    for (engine::core::Size size :
         {engine::core::Size{1280.f, 800.f}, engine::core::Size{1024.f, 768.f}}) {
        start(size);
        openPage();
        question("Do you really want to leave the game?");
        // Half a second beyond the drop-in, so the picture shows the box at rest.
        h().runFor(kDropIn + 0.5f);
        saveScreenshot("message_box");
    }
}

}  // namespace
}  // namespace widgets_test
