// One player's way through the guarded widgets on a real page: a guarded button's gate answered
// wrongly and then rightly, its action asking a question in a message box, the box answered;
// every sound and callback in the order the player meets them.
#include <gtest/gtest.h>

#include "KOVAS/widgets/KOVAS_Button.h"
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "KOVAS/widgets/KOVAS_KidsControlPopUp.h"
#include "KOVAS/widgets/KOVAS_MessageBox.h"
#include "tests/KOVAS/widgets/TestPage.h"
#include "tests/KOVAS/widgets/WidgetFixture.h"

namespace widgets_test {
namespace {

using engine::core::Vec2;
using kovas::KOVAS_selector;

// The page's own reaction to the guarded button: it asks before leaving.
class AskingPage : public TestPage {
  public:
    static AskingPage* create() {
        auto* page = new AskingPage();
        return engine::core::autoreleasedOrNull(page, page->init());
    }

    void openStore(engine::core::Ref* sender) {
        events.push_back("action");
        senders.push_back(sender);
        auto* box = kovas::KOVAS_MessageBox::create("Open the store?", "popupmessage.png", 50.f,
                                                    "btnok.png", "btncancel.png");
        box->setYesButtonPressedSelector(this, KOVAS_selector(&AskingPage::storeYes));
        box->setClosePanelSelector(this, KOVAS_selector(&AskingPage::boxClosed));
        addChild(box, kovas::KOVAS_MessageBox::kZOrder);
    }
    void gateClosed(engine::core::Ref*) { events.push_back("gate closed"); }
    void storeYes(engine::core::Ref*) { events.push_back("yes"); }
    void boxClosed(engine::core::Ref*) { events.push_back("box closed"); }

    std::vector<std::string> events;
    std::vector<engine::core::Ref*> senders;
};

class ScenarioTest : public WidgetTest {};

Vec2 worldOf(engine::scene::Node* n) {
    return n->getParent()->convertToWorldSpace(n->getPosition());
}

TEST_F(ScenarioTest, GateWrongThenRightThenAQuestionAnswered) {
    AskingPage* page = AskingPage::create();
    scene()->addChild(page);
    auto* logo = kovas::KOVAS_KidsControlButton2::create("kidscontrol_btn_close.png");
    logo->setPosition(100.f, 100.f);
    logo->setSelectorRelease(page, KOVAS_selector(&AskingPage::openStore));
    logo->setSelectorClosePopup(page, KOVAS_selector(&AskingPage::gateClosed));
    page->addChild(logo, 2);
    h().step();
    sounds_.clear();

    h().tap({100.f, 100.f});
    auto* gate = dynamic_cast<kovas::KOVAS_KidsControlPopUp*>(
        page->getChildByTag(kovas::KOVAS_KidsControlPopUp::kTag));
    ASSERT_NE(gate, nullptr);
    h().runFor(kDropIn);
    auto digitAt = [gate](int d) { return worldOf(gate->getPanelNode()->getChildByTag(d)); };

    h().tap(digitAt(gate->getAnswer() == 2 ? 3 : 2));
    h().runFor(0.6f);
    EXPECT_TRUE(page->events.empty());
    h().tap(digitAt(gate->getAnswer()));
    EXPECT_EQ(page->events, std::vector<std::string>{"action"});
    EXPECT_EQ(page->senders.front(), logo);
    h().runFor(kDropIn);
    EXPECT_EQ(page->getChildByTag(kovas::KOVAS_KidsControlPopUp::kTag), nullptr);
    EXPECT_EQ(page->events, (std::vector<std::string>{"action", "gate closed"}));

    auto* box =
        dynamic_cast<kovas::KOVAS_MessageBox*>(page->getChildByTag(kovas::KOVAS_MessageBox::kTag));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(page->isKeyBackButtonEnabled()) << "the box holds the Back key now";
    kovas::KOVAS_Button* yes = nullptr;
    for (engine::scene::Node* child : box->getPanel()->getChildren())
        if (auto* b = dynamic_cast<kovas::KOVAS_Button*>(child);
            b && b->getfilename() == "btnok.png")
            yes = b;
    ASSERT_NE(yes, nullptr);
    h().tap(worldOf(yes));
    h().runFor(kDropOut);
    EXPECT_EQ(page->getChildByTag(kovas::KOVAS_MessageBox::kTag), nullptr);
    EXPECT_EQ(page->events,
              (std::vector<std::string>{"action", "gate closed", "yes", "box closed"}));

    const std::vector<std::string> heard = {
        // The guarded button opens the gate; a wrong digit.
        "tap2_fase1.mp3",
        "tap2_fase2.mp3",
        "boing.mp3",
        "tap2_fase1.mp3",
        "tap2_fase2.mp3",
        // The right digit: its callback comes before the release click, so the box the action
        // opens drops in and the gate drops out first.
        "tap2_fase1.mp3",
        "boing.mp3",
        "boing.mp3",
        "tap2_fase2.mp3",
        // Yes: the box drops out, then the release click.
        "tap2_fase1.mp3",
        "boing.mp3",
        "tap2_fase2.mp3",
    };
    EXPECT_EQ(sounds_.started, heard);
    h().pressBack();
    EXPECT_EQ(page->backPresses, 1) << "the page has its Back key again";
}

}  // namespace
}  // namespace widgets_test
