// The pop-out chooser under real taps: where the row opens, the staggered pops with their
// sounds, choosing, folding, and taps refused while the row moves or the chooser is off.
#include <gtest/gtest.h>

#include "KOVAS/widgets/KOVAS_Button.h"
#include "KOVAS/widgets/KOVAS_PopButtons.h"
#include "tests/KOVAS/widgets/WidgetFixture.h"
#include "tests/support/LogCapture.h"

namespace widgets_test {
namespace {

using engine::core::RefPtr;
using engine::core::Vec2;
using kovas::KOVAS_CardinalDirection;
using kovas::KOVAS_PopButtons;
using kovas::KOVAS_selector;

constexpr const char* kPop = "pop.mp3";
// 400 x 100 pictures, so the steps of the row are easy to read.
constexpr const char* kPictures[] = {"pen_1.png", "pen_2.png", "pen_3.png"};
// The middle of the shown button in window coordinates, so tests tap here to open and fold the
// row.
const Vec2 kCentre{512.f, 300.f};

// Tests build a chooser with build(), tap the shown button to unfold the row and tap an
// alternative through at(). The log borrows three of its names for the chooser's own events:
// pressed for a change, yes for the row shown and no for the row hidden. The row ignores taps
// while it pops out, so a test must let enough time pass before choosing.
class PopButtonsTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        log_ = CallbackLog::create();
    }

    // Adds the first count pictures, at most the three in kPictures, with tags from 1. The tag is
    // therefore the index plus one, and the first button starts as the shown one.
    KOVAS_PopButtons* build(KOVAS_CardinalDirection direction, int count = 3) {
        KOVAS_PopButtons* menu = KOVAS_PopButtons::create();
        for (int i = 0; i < count; ++i)
            menu->addButton(kPictures[i], nullptr, nullptr, i + 1);
        // Centred anchor, so that the position is the middle of the button and the row's steps can
        // be measured from it.
        menu->setAnchorPoint({0.5f, 0.5f});
        menu->setPosition(kCentre);
        menu->setDirection(direction);
        // The log's three notes stand for change, displayed and hidden.
        menu->setSelectorChangeActiveButton(log_.get(), KOVAS_selector(&CallbackLog::pressed));
        menu->setSelectorMenuDisplayed(log_.get(), KOVAS_selector(&CallbackLog::yes));
        menu->setSelectorMenuHidden(log_.get(), KOVAS_selector(&CallbackLog::no));
        scene()->addChild(menu);
        h().step();
        return menu;
    }
    // Where the k-th alternative (from 0) stands in the window.
    static Vec2 at(KOVAS_PopButtons* menu, int k) {
        // Works on a folded row too, since the alternatives keep their places and are merely
        // scaled to zero.
        return menu->convertToWorldSpace(menu->getPopButtons()[k]->getPosition());
    }

    RefPtr<CallbackLog> log_;
};

TEST_F(PopButtonsTest, RowStepsAwayFromTheCentreByTheButtonAndTheGap) {
    struct Case {
        KOVAS_CardinalDirection direction;
        Vec2 steps[3];
    };
    // A step is the button's side plus a gap of 2 on the height of 100 and 8 on the width of 400:
    // 102 going up, 408 sideways. Going down the gap is taken off instead, which gives 98.
    const Case cases[] = {
        {kovas::KOVAS_CardinalDirection_North, {{0, 102}, {0, 204}, {0, 306}}},
        // Going down, neighbours overlap by the gap.
        {kovas::KOVAS_CardinalDirection_South, {{0, -98}, {0, -196}, {0, -294}}},
        {kovas::KOVAS_CardinalDirection_West, {{-408, 0}, {-816, 0}, {-1224, 0}}},
        {kovas::KOVAS_CardinalDirection_East, {{408, 0}, {816, 0}, {1224, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        KOVAS_PopButtons* menu = build(c.direction);
        EXPECT_EQ(menu->getContentSize(), engine::core::Size(400.f, 100.f));
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(at(menu, k).x - kCentre.x, c.steps[k].x, 0.01f);
            EXPECT_NEAR(at(menu, k).y - kCentre.y, c.steps[k].y, 0.01f);
            EXPECT_EQ(menu->getPopButtons()[k]->getScale(), 0.f);
            // The buttons for the shown choice all lie on top of one another at the centre,
            // whichever way the row opens.
            EXPECT_EQ(menu->convertToWorldSpace(menu->getActiveButtons()[k]->getPosition()),
                      kCentre);
        }
        menu->removeFromParent();
    }
}

TEST_F(PopButtonsTest, OpeningPopsEachAlternativeInTurnAndIgnoresASecondQuickTap) {
    KOVAS_PopButtons* menu = build(kovas::KOVAS_CardinalDirection_North);
    // A folded alternative takes no tap.
    h().tap(at(menu, 1));
    EXPECT_FALSE(menu->getMenuVisible());
    EXPECT_EQ(log_->joined(), "");

    h().touchBegan(0, kCentre);
    h().touchEnded(0, kCentre);
    EXPECT_TRUE(menu->getMenuVisible());
    // The display is reported at the release, before the row has finished popping out.
    EXPECT_EQ(log_->joined(), "yes");
    EXPECT_EQ(log_->senders.back(), menu->getActiveButton());
    // The alternatives pop 0.1 s apart, so the count goes 1, 2, 3 at 0, 0.1 and 0.2 s.
    EXPECT_EQ(sounds_.count(kPop), 1u);
    h().runFor(0.1f);
    EXPECT_EQ(sounds_.count(kPop), 2u);
    // If this tap were taken it would fold the row again, since the shown button works both ways.
    h().tap(kCentre);  // still popping out: ignored
    EXPECT_TRUE(menu->getMenuVisible());
    h().runFor(0.1f);
    EXPECT_EQ(sounds_.count(kPop), 3u);
    h().runFor(0.35f);
    EXPECT_FALSE(menu->isAnitionRunning());
    for (auto* pop : menu->getPopButtons())
        EXPECT_FLOAT_EQ(pop->getScale(), 1.f);
    EXPECT_EQ(log_->joined(), "yes");

    // The shown button folds the row again, with one pop for all.
    sounds_.clear();
    h().tap(kCentre);
    EXPECT_FALSE(menu->getMenuVisible());
    EXPECT_EQ(log_->joined(), "yes,no");
    h().runFor(0.25f);
    EXPECT_EQ(sounds_.count(kPop), 1u);
    for (auto* pop : menu->getPopButtons())
        EXPECT_FLOAT_EQ(pop->getScale(), 0.f);
}

TEST_F(PopButtonsTest, ChoosingCrossFadesTellsTheOwnerAndFolds) {
    struct Case {
        int chosen;
        const char* notes;
        int shownTag;
    };
    // Choosing index 1 shows the button with tag 2 and reports the change between the two row
    // events. Index 0 is already shown, so the change is left out.
    const Case cases[] = {
        {1, "yes,pressed,no", 2},
        // The current choice again: no fade, no change, but the row folds.
        {0, "yes,no", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // The log is shared by both cases, so the notes of the first must go before the second is
        // compared.
        log_->names.clear();
        log_->senders.clear();
        KOVAS_PopButtons* menu = build(kovas::KOVAS_CardinalDirection_North);
        kovas::KOVAS_Button* first = menu->getActiveButton();
        h().tap(kCentre);
        // Long enough for the last alternative to finish popping out; a tap before that would be
        // ignored.
        h().runFor(0.6f);
        h().tap(at(menu, c.chosen));
        EXPECT_EQ(log_->joined(), c.notes);
        EXPECT_FALSE(menu->getMenuVisible());
        EXPECT_EQ(menu->getActiveButton()->getTag(), c.shownTag);
        // After the fade the new button is fully opaque and the old one fully transparent.
        h().runFor(0.55f);
        EXPECT_EQ(menu->getActiveButton()->getOpacity(), 255);
        if (menu->getActiveButton() != first) {
            EXPECT_EQ(first->getOpacity(), 0);
        }
        // The next chooser is built at the same spot, and two of them there would compete for the
        // taps.
        menu->removeFromParent();
    }
}

TEST_F(PopButtonsTest, SwitchedOffChooserIgnoresTheShownButton) {
    KOVAS_PopButtons* menu = build(kovas::KOVAS_CardinalDirection_North);
    // The same tap is made with the chooser off and then on, so the difference can come only from
    // this switch.
    menu->setEnabled(false);
    h().tap(kCentre);
    EXPECT_FALSE(menu->getMenuVisible());
    EXPECT_EQ(sounds_.count(kPop), 0u);
    menu->setEnabled(true);
    h().tap(kCentre);
    EXPECT_TRUE(menu->getMenuVisible());
}

TEST_F(PopButtonsTest, MissingPictureLeavesThatChoiceOut) {
    tests::LogCapture logs;
    KOVAS_PopButtons* menu = KOVAS_PopButtons::create();
    // The first picture exists and the other one does not; that alone drops the whole choice, so
    // the second call supplies the shown button, with tag 2.
    menu->addButton("pen_1.png", nullptr, "no-such-picture.png", nullptr, nullptr, 1);
    menu->addButton("pen_2.png", nullptr, nullptr, 2);
    scene()->addChild(menu);
    h().step();
    ASSERT_EQ(menu->getPopButtons().size(), 1u);
    EXPECT_EQ(menu->getActiveButton()->getTag(), 2);
    EXPECT_GE(logs.count(engine::core::LogCode::AssetMissing), 1u);
}

}  // namespace
}  // namespace widgets_test
