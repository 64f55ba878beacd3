// Buttons and check boxes under real touches: click sounds on the real mixer, the pressed and
// resting looks, captions, switch and radio modes.
#include <gtest/gtest.h>

#include <functional>

#include "KOVAS/platform/KOVAS_Notifications.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "KOVAS/widgets/KOVAS_CheckBox.h"
#include "engine/core/NotificationCenter.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "tests/KOVAS/widgets/WidgetFixture.h"
#include "tests/support/LogCapture.h"

namespace widgets_test {
namespace {

using engine::core::RefPtr;
using engine::core::Vec2;
using kovas::KOVAS_Button;
using kovas::KOVAS_CheckBox;
using kovas::KOVAS_selector;

// The two halves of the default click. Tests compare them with sounds_.started, so both the file
// and the order in which the sounds begin are checked.
constexpr const char* kPress = "tap2_fase1.mp3";
constexpr const char* kRelease = "tap2_fase2.mp3";

// Adds one callback log to the widget fixture. Touches go in through h(), callbacks land in log_
// and sounds in sounds_, so a test can tell what was fired from what was heard and from how the
// button looks.
class ButtonTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        log_ = CallbackLog::create();
    }

    // Wires both selectors to log_ and puts the button on stage, then runs one frame so that it
    // has been part of the running scene before the first touch. A template, so the caller gets
    // back the type it passed in. Whatever must be set before the button enters the scene, such as
    // its resting scale, has to be set before this call.
    template <typename B>
    B* place(B* button, Vec2 at) {
        EXPECT_NE(button, nullptr);
        button->setPosition(at);
        button->setSelectorPressed(log_.get(), KOVAS_selector(&CallbackLog::pressed));
        button->setSelectorRelease(log_.get(), KOVAS_selector(&CallbackLog::released));
        scene()->addChild(button);
        h().step();
        return button;
    }

    // The buttons are given the raw pointer from get(); this reference keeps the log alive for the
    // length of the test.
    RefPtr<CallbackLog> log_;
};

TEST_F(ButtonTest, DefaultButtonClicksAndShrinksToItsRestingScaleAndBack) {
    KOVAS_Button* button = KOVAS_Button::create("kidscontrol_btn_3.png");
    button->setScale(1.2f, 0.8f);  // set before it is on stage: that is its resting scale
    place(button, {300.f, 300.f});
    EXPECT_EQ(button->getRestingScale(), Vec2(1.2f, 0.8f));

    h().touchBegan(0, {300.f, 300.f});
    EXPECT_EQ(sounds_.started, std::vector<std::string>{kPress});
    h().runFor(0.05f);
    EXPECT_FLOAT_EQ(button->getPercScale(), 0.95f);
    // The press factor multiplies the resting scale on each axis, 1.2 × 0.95 = 1.14 and 0.8 × 0.95
    // = 0.76, so an uneven scale keeps its proportions.
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.2f * 0.95f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 0.8f * 0.95f);

    h().touchEnded(0, {300.f, 300.f});
    // The release sound is expected as soon as the finger lifts, while the scale gets 0.1 s more
    // to grow back.
    EXPECT_EQ(sounds_.started, (std::vector<std::string>{kPress, kRelease}));
    h().runFor(0.1f);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 0.8f);
    EXPECT_EQ(log_->joined(), "pressed,released");
    EXPECT_EQ(log_->senders.front(), button);
}

TEST_F(ButtonTest, BigButtonShrinksOnlySlightly) {
    // 800 points wide: more than a quarter of the 1024-point window.
    KOVAS_Button* button = place(KOVAS_Button::create("kidscontrol_panel.png"), {512.f, 384.f});
    h().touchBegan(0, {512.f, 384.f});
    h().runFor(0.1f);
    // 800 × 0.985 = 788, a loss of 12 points. The 0.95 of a small button would take off 40, a
    // large jump for something this wide.
    EXPECT_FLOAT_EQ(button->getPercScale(), 0.985f);
    EXPECT_FLOAT_EQ(button->getScale(), 0.985f);
    h().touchEnded(0, {512.f, 384.f});
}

TEST_F(ButtonTest, PressedPictureSwapsAndNeverScalesWhileTheCaptionStays) {
    KOVAS_Button* button =
        place(KOVAS_Button::create("btnok.png", "btncancel.png", ""), {300.f, 300.f});
    button->setText("ok", kovas::_csFont::title(), 30.f);
    ASSERT_NE(button->getPressedSprite(), nullptr);
    EXPECT_FALSE(button->getPressedSprite()->isVisible());

    h().touchBegan(0, {300.f, 300.f});
    h().runFor(0.1f);
    EXPECT_TRUE(button->getPressedSprite()->isVisible());
    // The resting picture is hidden by opacity 0. The caption is a child of the button and must
    // not inherit that, which is why its displayed opacity is read here and not merely its own.
    EXPECT_EQ(button->getOpacity(), 0);
    EXPECT_EQ(button->getChildByTag(KOVAS_Button::kLabelTag)->getDisplayedOpacity(), 255);
    EXPECT_FLOAT_EQ(button->getScale(), 1.f);
    h().touchEnded(0, {300.f, 300.f});
    // Checked with no frames run after the touch ends: the pictures swap back at once, unlike the
    // scale effect, which needs time.
    EXPECT_FALSE(button->getPressedSprite()->isVisible());
    EXPECT_EQ(button->getOpacity(), 255);
}

TEST_F(ButtonTest, OwnSoundOnPressOnlyAndNoSoundAtAll) {
    KOVAS_Button* own =
        place(KOVAS_Button::create("kidscontrol_btn_1.png", "", "ding.mp3"), {200.f, 300.f});
    h().tap({200.f, 300.f});
    // A whole tap starts this one sound: it replaces the default press click, and the default
    // release click is dropped with it.
    EXPECT_EQ(sounds_.started, std::vector<std::string>{"ding.mp3"});

    sounds_.clear();
    own->setNoSound(true);
    // Lets the release animation of the first tap finish. A press during that animation is quiet
    // anyway, so without this wait the silence would not prove that setNoSound works.
    h().runFor(0.2f);
    h().tap({200.f, 300.f});
    KOVAS_Button* silent = place(KOVAS_Button::create("kidscontrol_btn_2.png"), {500.f, 300.f});
    silent->setNoSound(true);
    h().tap({500.f, 300.f});
    EXPECT_TRUE(sounds_.started.empty());
    // Muting leaves the callbacks alone: two taps on the first button and one on the second make
    // three releases.
    EXPECT_EQ(log_->count("released"), 3u);
}

TEST_F(ButtonTest, SecondTapDuringTheReleaseAnimationFiresButStaysQuietAndStill) {
    KOVAS_Button* button = place(KOVAS_Button::create("kidscontrol_btn_4.png"), {300.f, 300.f});
    h().tap({300.f, 300.f});
    sounds_.clear();
    // The 0.1 s release animation is still running.
    h().touchBegan(0, {300.f, 300.f});
    // One press from the tap before and one from this touch: the callback does not wait for the
    // animation, though sound and look are skipped.
    EXPECT_EQ(log_->count("pressed"), 2u);
    EXPECT_TRUE(sounds_.started.empty());
    // Twice the length of the release animation, so a scale of 1 shows the pressed look was
    // dropped and not just put off until the animation ended.
    h().runFor(0.2f);
    EXPECT_FLOAT_EQ(button->getScale(), 1.f) << "no pressed look";
    h().touchEnded(0, {300.f, 300.f});
    // The quiet applies to the press half alone; lifting the finger gives its usual click.
    EXPECT_EQ(sounds_.started, std::vector<std::string>{kRelease});
}

TEST_F(ButtonTest, SlidingOffDoesNotReleaseButStillClicksAndRestores) {
    KOVAS_Button* button = place(KOVAS_Button::create("kidscontrol_btn_6.png"), {300.f, 300.f});
    h().touchBegan(0, {300.f, 300.f});
    h().runFor(0.1f);
    // The finger moves 300 points sideways before it lifts, so the touch ends away from where it
    // began.
    h().touchMoved(0, {600.f, 300.f});
    h().touchEnded(0, {600.f, 300.f});
    h().runFor(0.2f);
    // No release callback comes, yet the second click and the return to scale 1 do. Neither may
    // therefore depend on the callback being fired.
    EXPECT_EQ(log_->joined(), "pressed");
    EXPECT_EQ(sounds_.started, (std::vector<std::string>{kPress, kRelease}));
    EXPECT_FLOAT_EQ(button->getScale(), 1.f);
}

TEST_F(ButtonTest, PressCutByABoxOpeningRestoresTheLookWithoutFiring) {
    KOVAS_Button* button = place(KOVAS_Button::create("kidscontrol_btn_5.png"), {300.f, 300.f});
    h().touchBegan(0, {300.f, 300.f});
    h().runFor(0.1f);
    // Arrives while the finger is still down and ends the press early. The touchEnded that follows
    // must find nothing left to release: no callback and no second click, whereas a finger that
    // slides off does get that click.
    engine::core::NotificationCenter::getInstance().postNotification(
        kovas::kNotifyDisablePropagateEvent);
    h().touchEnded(0, {300.f, 300.f});
    h().runFor(0.2f);
    EXPECT_EQ(log_->joined(), "pressed");
    EXPECT_EQ(sounds_.started, std::vector<std::string>{kPress});
    EXPECT_FLOAT_EQ(button->getScale(), 1.f);
}

TEST_F(ButtonTest, DarkenEffectTintsAndComesBack) {
    KOVAS_Button* button = place(KOVAS_Button::create("kidscontrol_btn_8.png"), {300.f, 300.f});
    button->setEffect(kovas::kPressEffectDarken);
    h().touchBegan(0, {300.f, 300.f});
    h().runFor(0.1f);
    // The white button goes from 255 to 155 in each channel. The scale stays at 1 because this
    // effect takes the place of the shrink and does not add to it.
    EXPECT_EQ(button->getColor(), (engine::core::Color3B{155, 155, 155}));
    EXPECT_FLOAT_EQ(button->getScale(), 1.f);
    h().touchEnded(0, {300.f, 300.f});
    h().runFor(0.1f);
    EXPECT_EQ(button->getColor(), engine::core::Color3B::white());
}

TEST_F(ButtonTest, SetTextReplacesTheCaptionInCapitals) {
    KOVAS_Button* button = place(KOVAS_Button::create("btnok.png"), {300.f, 300.f});
    // No caption exists yet, so the button has to remember the colour and give it to captions made
    // later. The check below reads it from the second one.
    button->setLabelColor({10, 20, 30});
    button->setText("play", kovas::_csFont::title(), 40.f);
    button->setText("again", kovas::_csFont::title(), 40.f);
    // Two calls to setText must leave a single child with the label tag. Each comparison adds 1 or
    // 0, so a caption left behind would make this 2.
    int captions = 0;
    for (engine::scene::Node* child : button->getChildren())
        captions += child->getTag() == KOVAS_Button::kLabelTag;
    EXPECT_EQ(captions, 1);
    auto* label =
        dynamic_cast<kovas::KOVAS_LabelTTF*>(button->getChildByTag(KOVAS_Button::kLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "AGAIN");
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getLocalZOrder(), 1);
    EXPECT_EQ(label->getTextColor(), (engine::core::Color4B{10, 20, 30, 255}));
    // The caption sits at the middle of a 160 by 100 button, lowered by 4: 80 across and 50 − 4 =
    // 46 up. Its text box takes 94 % of the width, 160 × 0.94 = 150.4.
    EXPECT_FLOAT_EQ(label->getPositionX(), 80.f);
    EXPECT_FLOAT_EQ(label->getPositionY(), 50.f - 4.f);
    EXPECT_FLOAT_EQ(label->getDimensions().width, 160.f * 0.94f);
}

TEST_F(ButtonTest, RadioGroupKeepsThePressedMemberResting) {
    std::vector<KOVAS_Button*> group;
    for (int i = 0; i < 3; ++i) {
        KOVAS_Button* b =
            place(KOVAS_Button::create("kidscontrol_btn_" + std::to_string(i + 1) + ".png",
                                       "kidscontrol_btn_9.png", ""),
                  {200.f + 200.f * i, 300.f});
        b->setSwitchModality(true);
        group.push_back(b);
    }
    // A second loop, because the list is complete only after the first. Every member receives the
    // whole group, itself included.
    for (KOVAS_Button* b : group)
        b->setRadioButtons(group);
    // The first two start as true and the third keeps its initial state. Tapping the first must
    // give false, true, true: the tapped member goes off and the others go on, including the
    // third, which was never set here.
    group[0]->setSwitchState(true);
    group[1]->setSwitchState(true);

    h().tap({200.f, 300.f});
    EXPECT_FALSE(group[0]->getSwitchState());
    EXPECT_TRUE(group[1]->getSwitchState());
    EXPECT_TRUE(group[2]->getSwitchState());
    // A true state shows the pressed picture, so the chosen member is the one that looks at rest
    // while the others look pushed in.
    EXPECT_FALSE(group[0]->getPressedSprite()->isVisible());
    EXPECT_TRUE(group[2]->getPressedSprite()->isVisible());

    h().tap({200.f, 300.f});  // its state is false now: nothing changes
    EXPECT_FALSE(group[0]->getSwitchState());
    EXPECT_TRUE(group[1]->getSwitchState());
    EXPECT_TRUE(group[2]->getSwitchState());
}

// With switch mode on and no group, a tap flips the state, and the pressed picture follows that
// state and not the finger: shown after the first tap, gone after the second.
TEST_F(ButtonTest, SwitchWithoutGroupToggles) {
    KOVAS_Button* b = place(
        KOVAS_Button::create("kidscontrol_btn_1.png", "kidscontrol_btn_2.png", ""), {300.f, 300.f});
    b->setSwitchModality(true);
    h().tap({300.f, 300.f});
    EXPECT_TRUE(b->getSwitchState());
    EXPECT_TRUE(b->getPressedSprite()->isVisible()) << "the release does not restore a switch";
    h().tap({300.f, 300.f});
    EXPECT_FALSE(b->getSwitchState());
    EXPECT_FALSE(b->getPressedSprite()->isVisible());
}

TEST_F(ButtonTest, CheckBoxTogglesOnPressWithAClick) {
    KOVAS_CheckBox* box =
        KOVAS_CheckBox::create("kidscontrol_btn_1.png", "kidscontrol_btn_close.png", true);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->getImageCheck()->isVisible());

    // Both start at the opposite of what is expected below, so a callback that never runs fails
    // the test.
    bool readOnPress = false, readOnRelease = true;
    // Reads the box from inside its callbacks, since the moment of the toggle between press and
    // release cannot be seen once the tap is over. It derives from Ref so that it can be the
    // target of the selectors.
    class Reader : public engine::core::Ref {
      public:
        KOVAS_CheckBox* box = nullptr;
        bool* onPress = nullptr;
        bool* onRelease = nullptr;
        void pressed(engine::core::Ref*) { *onPress = box->getChecked(); }
        void released(engine::core::Ref*) { *onRelease = box->getChecked(); }
    };
    RefPtr<Reader> reader(new Reader());
    // Gives up the reference that came with new; the RefPtr holds its own and is then the sole
    // owner.
    reader->release();
    reader->box = box;
    reader->onPress = &readOnPress;
    reader->onRelease = &readOnRelease;
    box->setSelectorPressed(reader.get(), KOVAS_selector(&Reader::pressed));
    box->setSelectorRelease(reader.get(), KOVAS_selector(&Reader::released));
    box->setPosition(300.f, 300.f);
    scene()->addChild(box);

    h().tap({300.f, 300.f});
    EXPECT_TRUE(readOnPress) << "the press callback sees the state before the toggle";
    EXPECT_FALSE(readOnRelease) << "the release callback sees it after";
    EXPECT_FALSE(box->getImageCheck()->isVisible());
    // One sound for the whole tap: the box clicks on the press, where it toggles, and is quiet on
    // the release, unlike a default button.
    EXPECT_EQ(sounds_.started, std::vector<std::string>{kPress});
    h().tap({300.f, 300.f});
    EXPECT_TRUE(box->getChecked());
    EXPECT_TRUE(box->getImageCheck()->isVisible());
    EXPECT_EQ(sounds_.count(kPress), 2u);

    box->setChecked(false);
    EXPECT_TRUE(box->getImageCheck()->isVisible()) << "setChecked stores the flag only";
}

// A check mark that cannot be found is no reason to lose the switch: the box is made, says
// so in the log, and still toggles; only a missing box picture gives no box.
TEST_F(ButtonTest, CheckBoxWithoutItsCheckMarkIsStillMade) {
    struct Case {
        const char* name;
        // A function and not a finished box, so that creation happens inside the loop, while that
        // case's LogCapture is listening.
        std::function<KOVAS_CheckBox*()> create;
        bool made;
    };
    const Case cases[] = {
        {"missing check picture",
         [] { return KOVAS_CheckBox::create("kidscontrol_btn_1.png", "no_such_mark.png", true); },
         true},
        {"missing check frame",
         [] {
             auto* picture =
                 engine::render::TextureCache::getInstance().addImage("kidscontrol_btn_1.png");
             // Registers the whole picture as a frame, so that the box's own frame is found and
             // the check frame is the one thing missing.
             engine::render::SpriteFrameCache::getInstance().addSpriteFrame(
                 engine::render::SpriteFrame::create(picture, {{}, picture->getContentSize()}),
                 "box_frame");
             return KOVAS_CheckBox::createWithSpriteFrameName("box_frame", "no_such_frame", true);
         },
         true},
        {"missing box picture",
         [] {
             return KOVAS_CheckBox::create("no_such_box.png", "kidscontrol_btn_close.png", true);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tests::LogCapture log;
        KOVAS_CheckBox* box = c.create();
        EXPECT_GE(log.count(engine::core::LogCode::AssetMissing), 1u);
        ASSERT_EQ(box != nullptr, c.made);
        if (!box) continue;
        // Without a mark the image pointer is null, so code that shows or hides the mark has to
        // allow for that. The checked flag from create() is kept and flips on the tap as usual.
        EXPECT_EQ(box->getImageCheck(), nullptr);
        EXPECT_TRUE(box->getChecked());
        box->setPosition(300.f, 300.f);
        scene()->addChild(box);
        h().tap({300.f, 300.f});
        EXPECT_FALSE(box->getChecked()) << "it still toggles";
        // The cases share the spot 300, 300; a box left there could take the tap meant for the
        // next one.
        box->removeFromParent();
    }
}

}  // namespace
}  // namespace widgets_test
