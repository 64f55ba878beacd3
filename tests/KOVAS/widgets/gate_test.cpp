// The parental gate opened by a guarded button on a real page, answered with real touches: the
// right digit runs the action, wrong ones shake the panel and three close it, the simplified
// form, the close button, the Back key, the bypass flag; sounds on the real mixer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "KOVAS/widgets/KOVAS_Button.h"
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "KOVAS/widgets/KOVAS_KidsControlPopUp.h"
#include "KOVAS/widgets/KOVAS_KidsControlSettings.h"
#include "tests/KOVAS/widgets/TestPage.h"
#include "tests/KOVAS/widgets/WidgetFixture.h"

namespace widgets_test {
namespace {

using engine::core::RefPtr;
using engine::core::Vec2;
using kovas::KOVAS_Button;
using kovas::KOVAS_KidsControlButton2;
using kovas::KOVAS_KidsControlPopUp;
using kovas::KOVAS_selector;

// Each test starts with a fresh page holding one guarded button, whose three callbacks write into
// a shared log. A test taps the button, finds the gate among the page's children by its tag, works
// out where a digit stands in the window and touches it there. The results are read from the order
// of names in the log, the sounds played and whether the page has its Back key again. Panel
// movement needs time, so runFor has to pass between a touch and a check on a settled or closed
// gate.
class GateTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        openPage();
    }
    // The configuration source is static and would outlive the test, so a simplified form set up
    // here would leak into the next one.
    void TearDown() override {
        KOVAS_KidsControlPopUp::setPromotionConfigSource(nullptr);
        WidgetTest::TearDown();
    }

    // Also called by tests that have just called start() for a new window; it then replaces the
    // log, the page and the button together. The sounds are cleared last, after the step, so that
    // counts begin with the test's own touches.
    void openPage() {
        log_ = CallbackLog::create();
        page_ = TestPage::create();
        scene()->addChild(page_);
        guarded_ = KOVAS_KidsControlButton2::create("kidscontrol_btn_close.png");
        guarded_->setPosition(buttonAt());
        guarded_->setSelectorRelease(log_.get(), KOVAS_selector(&CallbackLog::released));
        guarded_->setSelectorClosePopup(log_.get(), KOVAS_selector(&CallbackLog::closed));
        guarded_->setSelectorPreOpenKids(log_.get(), KOVAS_selector(&CallbackLog::preOpen));
        page_->addChild(guarded_, 2);
        h().step();
        sounds_.clear();
    }

    // A tenth of the window in from the origin on both axes, which gives (128, 80) in a 1280 x 800
    // window.
    Vec2 buttonAt() const { return {0.1f * winSize().width, 0.1f * winSize().height}; }

    // Looks the gate up afresh on each call and gives null once it has left the page. This is how
    // the tests see that a gate has closed, while a pointer kept from earlier would tell them
    // nothing.
    KOVAS_KidsControlPopUp* gate() const {
        return dynamic_cast<KOVAS_KidsControlPopUp*>(
            page_->getChildByTag(KOVAS_KidsControlPopUp::kTag));
    }

    // Opens the gate and waits for the panel to settle.
    KOVAS_KidsControlPopUp* openGate() {
        h().tap(buttonAt());
        h().runFor(kDropIn);
        return gate();
    }

    // A digit button carries its digit as its tag. The result is null for a digit the current form
    // does not show, which the simplified test relies on; the gate itself must be open.
    KOVAS_Button* digit(int d) const {
        return dynamic_cast<KOVAS_Button*>(gate()->getPanelNode()->getChildByTag(d));
    }
    // A button's position is relative to its parent, while touches are given in window
    // coordinates. Ask again before each tap, because the panel, and the digits with it, moves
    // during a shake.
    Vec2 digitAt(int d) const {
        KOVAS_Button* b = digit(d);
        return b->getParent()->convertToWorldSpace(b->getPosition());
    }
    // Gives 2, or 3 when 2 is the answer: an answer of 7 yields 2. Both digits exist in the normal
    // and in the simplified form, so the result can be tapped in either.
    int wrongDigit() const { return gate()->getAnswer() == 2 ? 3 : 2; }

    // The fixture keeps its own reference, so the log can still be read after the gate has gone.
    RefPtr<CallbackLog> log_;
    // Plain pointers into the scene tree: they hold nothing alive and are valid while the scene
    // keeps the page.
    TestPage* page_ = nullptr;
    KOVAS_KidsControlButton2* guarded_ = nullptr;
};

// Follows one gate from the opening tap to the returned Back key, with a wrong digit, a refused
// tap and the right digit on the way.
TEST_F(GateTest, RightDigitRunsTheGuardedActionAfterAWrongOne) {
    h().tap(buttonAt());
    KOVAS_KidsControlPopUp* g = gate();
    ASSERT_NE(g, nullptr) << "a click opens the gate on the page";
    EXPECT_EQ(g->getLocalZOrder(), KOVAS_KidsControlPopUp::kZOrder);
    EXPECT_EQ(log_->joined(), "preOpen") << "the action waits for the answer";
    // Comparing the whole list fixes the order too: the two sounds of the button's tap come first,
    // then the one of the gate dropping in.
    EXPECT_EQ(sounds_.started,
              (std::vector<std::string>{"tap2_fase1.mp3", "tap2_fase2.mp3", "boing.mp3"}));
    EXPECT_FALSE(page_->isKeyBackButtonEnabled()) << "the gate takes the Back key";
    h().runFor(kDropIn);

    EXPECT_EQ(g->getAttemptsLeft(), 3);
    EXPECT_GE(g->getAnswer(), 2);
    EXPECT_LE(g->getAnswer(), 8);

    // A wrong digit shakes the panel; a release during the shake is not taken.
    const Vec2 rest = g->getPanelNode()->getPosition();
    h().tap(digitAt(wrongDigit()));
    // A tenth of a second lands inside the shake, so the panel must be away from its resting x.
    h().runFor(0.1f);
    EXPECT_NE(g->getPanelNode()->getPositionX(), rest.x);
    // This is the right digit at its shaken position, yet the action does not run. The attempts
    // still read 3, because a wrong answer is charged when its shake has ended.
    h().tap(digitAt(g->getAnswer()));
    EXPECT_EQ(log_->count("released"), 0u);
    EXPECT_EQ(g->getAttemptsLeft(), 3);
    // Together with the 0.1 s above this outlasts three shakes of 0.16 s, 0.48 s in all, and the
    // way back to rest.
    h().runFor(0.6f);
    EXPECT_EQ(g->getPanelNode()->getPosition(), rest);
    EXPECT_EQ(g->getAttemptsLeft(), 2);
    // The count has to be back at zero, or the next single tap would be taken for several digits
    // at once.
    EXPECT_EQ(g->getPressCount(), 0);

    sounds_.clear();
    h().tap(digitAt(g->getAnswer()));
    // The action runs within the tap itself. The closed callback is not in the log yet; it follows
    // while the panel drops out.
    EXPECT_EQ(log_->joined(), "preOpen,released");
    EXPECT_EQ(log_->senders.back(), guarded_) << "the button, not the gate, is the sender";
    EXPECT_TRUE(g->isUnlocked());
    // The gate leaves the page during this wait, so g must not be used after it.
    h().runFor(kDropOut);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(log_->joined(), "preOpen,released,closed");
    // Sounds were cleared just before the right digit, so the single one counted here belongs to
    // the closing.
    EXPECT_EQ(sounds_.count("boing.mp3"), 1u);

    // Seeing the flag is not enough: the press below must also reach the page and be counted
    // there.
    EXPECT_TRUE(page_->isKeyBackButtonEnabled());
    h().pressBack();
    EXPECT_EQ(page_->backPresses, 1);
}

// Uses up the three attempts of the normal form and checks that the log goes from preOpen straight
// to closed.
TEST_F(GateTest, ThreeWrongAnswersCloseTheGateWithoutTheAction) {
    // Switched off on purpose, so that the check at the end shows a failed gate handing the key
    // back whatever this setting says.
    guarded_->setEnabledManageKeyBackOnExit(false);
    KOVAS_KidsControlPopUp* g = openGate();
    ASSERT_NE(g, nullptr);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The gate must survive the first two wrong answers. The check also guards the next line,
        // which reads the answer through gate().
        ASSERT_NE(gate(), nullptr) << attempt;
        h().tap(digitAt(wrongDigit()));
        h().runFor(0.6f);  // three shakes of 0.16 s and the way back
    }
    // The third shake is over by now, and the panel needs this further time to drop out and leave
    // the page.
    h().runFor(kDropOut);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(log_->joined(), "preOpen,closed");
    EXPECT_TRUE(page_->isKeyBackButtonEnabled()) << "a failed gate always hands the Back key back";
    h().pressBack();
    EXPECT_EQ(page_->backPresses, 1);
}

// Two fingers press two digits before either is lifted. Even with the right digit among them this
// is one wrong answer, so the attempts go from 3 to 2.
TEST_F(GateTest, TwoDigitsAtOnceCountAsWrong) {
    KOVAS_KidsControlPopUp* g = openGate();
    ASSERT_NE(g, nullptr);
    // Both positions are read while the panel is at rest, before any touch can set it moving.
    const Vec2 right = digitAt(g->getAnswer()), other = digitAt(wrongDigit());
    h().touchBegan(0, right);
    h().touchBegan(1, other);
    EXPECT_EQ(g->getPressCount(), 2);
    // Lifting the right digit first must not count as an answer while the press count stands at 2.
    h().touchEnded(0, right);
    EXPECT_EQ(log_->count("released"), 0u);
    h().touchEnded(1, other);
    h().runFor(0.6f);
    EXPECT_EQ(g->getAttemptsLeft(), 2);
}

// The finger goes down on the right digit and is lifted near the corner of the window. The guarded
// button on the page differs: there, sliding off cancels the tap.
TEST_F(GateTest, DigitsCountWhereverTheFingerIsLifted) {
    KOVAS_KidsControlPopUp* g = openGate();
    ASSERT_NE(g, nullptr);
    h().drag(digitAt(g->getAnswer()), {5.f, 5.f});
    EXPECT_EQ(log_->count("released"), 1u);
}

// Closes one gate with its button and a second one with the Back key, and expects the same log
// from both.
TEST_F(GateTest, CloseButtonReactsOnPressAndBackKeyClosesToo) {
    KOVAS_KidsControlPopUp* g = openGate();
    ASSERT_NE(g, nullptr);
    KOVAS_Button* close = nullptr;
    // Digits have tags from 1 upwards, so the button with a tag below 1 is the close button.
    for (engine::scene::Node* child : g->getPanelNode()->getChildren())
        if (auto* b = dynamic_cast<KOVAS_Button*>(child); b && b->getTag() < 1) close = b;
    ASSERT_NE(close, nullptr);
    // The size on screen is the content size times the scale, here 12 percent of 800, which is 96.
    EXPECT_NEAR(close->getContentSize().height * close->getScale(), 0.12f * 800.f, 1e-3f);
    h().touchBegan(0, close->getParent()->convertToWorldSpace(close->getPosition()));
    h().runFor(kDropOut);
    EXPECT_EQ(gate(), nullptr) << "closed on the press, before any release";
    // The finger comes up after its button has gone. The log must not gain a second closed from
    // it.
    h().touchEnded(0, {1.f, 1.f});
    EXPECT_EQ(log_->joined(), "preOpen,closed");

    // Emptied so that the second opening can be compared with the same short list.
    log_->names.clear();
    openGate();
    ASSERT_NE(gate(), nullptr);
    h().pressBack();
    h().runFor(kDropOut);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(page_->backPresses, 0) << "the Back key closed the gate, not the page";
    EXPECT_EQ(log_->joined(), "preOpen,closed");
}

// First a finger leaves the button and returns before lifting, which is no tap at all; then the
// bypass flag makes an ordinary tap run the action directly.
TEST_F(GateTest, NoGateForAFingerThatSlidOffOrABypassedAction) {
    h().touchBegan(0, buttonAt());
    h().touchMoved(0, {500.f, 500.f});
    h().touchMoved(0, buttonAt());
    h().touchEnded(0, buttonAt());
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(log_->joined(), "");

    // The last argument sets the bypass. The log then holds released alone, so the pre-open
    // callback is skipped along with the gate.
    guarded_->setSelectorRelease(log_.get(), KOVAS_selector(&CallbackLog::released), true);
    h().runFor(0.2f);
    h().tap(buttonAt());
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(log_->joined(), "released");
}

// This button hangs directly on the scene instead of on a page, so it has no layer to put a gate
// on and its action runs at once.
TEST_F(GateTest, WithoutALayerAboveTheActionRunsUnguarded) {
    auto* loose = KOVAS_KidsControlButton2::create("kidscontrol_btn_close.png");
    // The opposite corner from the fixture's guarded button, so the tap cannot reach both.
    loose->setPosition(0.9f * winSize().width, 0.9f * winSize().height);
    loose->setSelectorRelease(log_.get(), KOVAS_selector(&CallbackLog::released));
    scene()->addChild(loose, 5);
    h().tap(loose->getPosition());
    EXPECT_EQ(log_->joined(), "released");
}

// Creates 200 gates in each form from fixed seeds, without showing them, and collects the smallest
// and largest answer.
TEST_F(GateTest, AnswersStayInTheirRangeForEverySeed) {
    for (bool simplifiedConfig : {false, true}) {
        // The source is installed for the second pass alone. In the first there is none, so a gate
        // that is asked to be simplified comes out in the normal form.
        if (simplifiedConfig)
            KOVAS_KidsControlPopUp::setPromotionConfigSource([] {
                return KOVAS_KidsControlPopUp::PromotionConfig{
                    kovas::build::kKidsControlSimplificationCode, 5};
            });
        // Both start beyond the range on the far side, so the first answer replaces them.
        int low = 99, high = 0;
        for (unsigned seed = 0; seed < 200; ++seed) {
            std::srand(seed);
            // The gate is not added to a page, so this reference is what keeps it alive while it
            // is read.
            RefPtr<KOVAS_KidsControlPopUp> g = KOVAS_KidsControlPopUp::create(true);
            ASSERT_EQ(g->isSimplified(), simplifiedConfig);
            low = std::min(low, g->getAnswer());
            high = std::max(high, g->getAnswer());
        }
        // Equality, not a bound: both ends of the range must turn up among the 200 draws, 2 to 8
        // in the normal form and 2 to 4 in the simplified one.
        EXPECT_EQ(low, 2);
        EXPECT_EQ(high, simplifiedConfig ? 4 : 8);
    }
}

// Checks how the configuration sets the attempts, then when the simplified form is refused, then
// plays one through a real tap.
TEST_F(GateTest, SimplifiedFormHasFourBigDigitsAndGivesTheAnswerAway) {
    struct Case {
        int configValue;
        int attempts;
    };
    // The configured value is the number of attempts but not below five: 3 is raised to 5, while 6
    // and 9 are taken as they are.
    for (const Case& c : {Case{5, 5}, Case{3, 5}, Case{6, 6}, Case{9, 9}}) {
        SCOPED_TRACE(c.configValue);
        // The row is captured by copy because the source stays installed after the loop variable
        // has gone.
        KOVAS_KidsControlPopUp::setPromotionConfigSource([c] {
            return KOVAS_KidsControlPopUp::PromotionConfig{
                kovas::build::kKidsControlSimplificationCode, c.configValue};
        });
        RefPtr<KOVAS_KidsControlPopUp> g = KOVAS_KidsControlPopUp::create(true);
        EXPECT_EQ(g->getAttemptsLeft(), c.attempts);
    }
    // Asked for, but the configuration sends another code: the normal form.
    KOVAS_KidsControlPopUp::setPromotionConfigSource([] {
        return KOVAS_KidsControlPopUp::PromotionConfig{123456, 5};
    });
    EXPECT_FALSE(
        RefPtr<KOVAS_KidsControlPopUp>(KOVAS_KidsControlPopUp::create(true))->isSimplified());

    KOVAS_KidsControlPopUp::setPromotionConfigSource([] {
        return KOVAS_KidsControlPopUp::PromotionConfig{kovas::build::kKidsControlSimplificationCode,
                                                       5};
    });
    // The simplified form needs both this request on the button and the matching code from the
    // configuration set just above.
    guarded_->setEnableSemplifiedKidsControl(true);
    KOVAS_KidsControlPopUp* g = openGate();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->isSimplified());
    // Digits 1 to 4 must be there, and 5 to 9 must give null.
    for (int d = 1; d <= 9; ++d)
        EXPECT_EQ(digit(d) != nullptr, d <= 4) << d;
    EXPECT_FLOAT_EQ(digit(1)->getScale(), 1.5f);
    EXPECT_LE(g->getAnswer(), 4);

    const int answer = g->getAnswer();
    // With an answer of 3 this taps 1; the 2 is there for an answer of 1.
    h().tap(digitAt(answer == 1 ? 2 : 1));
    h().runFor(0.3f);  // one shake
    // One wrong answer takes the attempts from 5 to 4. The answer stays, and the sum is rewritten
    // to show it: for 3 the label reads "3 + 0 =".
    EXPECT_EQ(g->getAttemptsLeft(), 4);
    EXPECT_EQ(g->getAnswer(), answer);
    EXPECT_EQ(g->getSumLabel()->getString(), std::to_string(answer) + " + 0 =");

    // A release during the shake is judged at once in this form.
    h().tap(digitAt(answer == 1 ? 2 : 1));
    // No time passes between the two taps, so this one lands while the panel shakes, and the
    // action must still run.
    h().tap(digitAt(answer));
    EXPECT_EQ(log_->count("released"), 1u);
}

// One row of the table: the form, a script of taps and what must be left once everything has
// settled. In "w.r" a wrong digit is followed 0.1 s later by the right one, still inside the
// shake.
struct ShakeCase {
    const char* name;
    bool simplified;
    // What the player does once the gate has settled: "w" a wrong digit, "r" the right one,
    // "x" the close button, "." a tenth of a second.
    const char* taps;
    const char* callbacks;  // the log after everything has settled
    // The opening sound is cleared before the script runs, so 1 means the gate closed once and 0
    // that it is still open.
    std::size_t boings;     // after the gate had settled
    int attemptsUsed;       // a shake cut short by the close counts for nothing
};

// Plays each script on a gate of its own, then waits and checks that a shake left running neither
// closes the gate again nor changes it after the close.
TEST_F(GateTest, OneCloseNoShakeAfterItAndShakesDoNotStack) {
    // In "w.ww" the later taps fall into the running shake, so three wrong digits cost one
    // attempt. In "w....w" they are 0.4 s apart and cost two. In the last row two shakes finish,
    // and the third is cut short by the close, leaving two attempts used.
    const ShakeCase cases[] = {
        {"right answer during the shake", true, "w.r", "preOpen,released,closed", 1, 0},
        {"wrong answers during the shake", true, "w.ww", "preOpen", 0, 1},
        {"wrong answers one after another", true, "w....w", "preOpen", 0, 2},
        {"close button during the shake", true, "w.x", "preOpen,closed", 1, 0},
        {"close button during a normal shake", false, "w.x", "preOpen,closed", 1, 0},
        {"last attempt shaking while closed", false, "w......w......w.x", "preOpen,closed", 1, 2},
    };
    for (const ShakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window and page for each row, so no log entry, sound or open gate carries over.
        start({1024.f, 768.f});
        openPage();
        KOVAS_KidsControlPopUp::setPromotionConfigSource([] {
            return KOVAS_KidsControlPopUp::PromotionConfig{
                kovas::build::kKidsControlSimplificationCode, 5};
        });
        guarded_->setEnableSemplifiedKidsControl(c.simplified);
        // Held by reference because the checks below read the gate after it may have left the
        // page.
        RefPtr<KOVAS_KidsControlPopUp> g = openGate();
        ASSERT_NE(g, nullptr);
        const Vec2 centre = g->getPanelNode()->getPosition();
        const int attempts = g->getAttemptsLeft();
        sounds_.clear();
        for (const char* t = c.taps; *t; ++t) {
            if (*t == '.') {
                h().runFor(0.1f);
                continue;
            }
            if (*t == 'x') {
                // The close button is the last child of the panel.
                auto* close = g->getPanelNode()->getChildren().back();
                h().tap(close->getParent()->convertToWorldSpace(close->getPosition()));
                continue;
            }
            h().tap(digitAt(*t == 'r' ? g->getAnswer() : wrongDigit()));
        }
        // Taken right after the last tap, before time runs on. A shake that went on after the
        // close would put up a new question and show as a difference.
        const std::string question = g->getSumLabel()->getString();
        h().runFor(1.f);
        EXPECT_EQ(log_->joined(), c.callbacks);
        EXPECT_EQ(sounds_.count("boing.mp3"), c.boings);
        EXPECT_EQ(attempts - g->getAttemptsLeft(), c.attemptsUsed);
        // Still running means the gate stayed open, as in the rows whose log ends at preOpen.
        if (g->isRunning()) {
            EXPECT_EQ(g->getPanelNode()->getPosition(), centre) << "back in the middle";
        } else {
            EXPECT_EQ(g->getSumLabel()->getString(), question) << "no new question after the close";
            EXPECT_EQ(gate(), nullptr);
        }
    }
}

// The gate as a player sees it, at the two window shapes the game is laid out for.
TEST_F(GateTest, Screenshots) {
    for (engine::core::Size size :
         {engine::core::Size{1280.f, 800.f}, engine::core::Size{1024.f, 768.f}}) {
        start(size);
        openPage();
        // Seeded before the gate draws its numbers, so repeated runs picture the same sum.
        std::srand(7);
        ASSERT_NE(openGate(), nullptr);
        h().runFor(0.5f);
        saveScreenshot("gate");
    }
}

}  // namespace
}  // namespace widgets_test
