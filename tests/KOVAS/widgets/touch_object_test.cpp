// Touch objects driven by real touches through the headless harness: press, release inside
// or anywhere, slide-off, cancel, hold, disabled objects, second fingers, the propagation cut,
// the transparent-pixel pass-through through any transform, and the drag shadow.
#include <gtest/gtest.h>

#include <vector>

#include "KOVAS/platform/KOVAS_Notifications.h"
#include "KOVAS/touch/KOVAS_TouchObject.h"
#include "KOVAS/touch/KOVAS_TouchObjectShadow.h"
#include "engine/core/NotificationCenter.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/KOVAS/widgets/WidgetFixture.h"

namespace widgets_test {
namespace {

using engine::core::RefPtr;
using engine::core::Vec2;
using kovas::KOVAS_selector;
using kovas::KOVAS_TouchObject;
using kovas::KOVAS_TouchObjectShadow;

// 100 x 100: columns 0-9 almost transparent (alpha 1), 10-49 fully transparent, 50-99 opaque.
engine::render::Texture2D* halfTransparentTexture() {
    // Four bytes a pixel, rows one after another. All rows are alike, so only the x of a touched
    // point decides its alpha and a vertical flip would change nothing.
    std::vector<std::uint8_t> rgba(100 * 100 * 4);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            std::uint8_t* p = &rgba[(y * 100 + x) * 4];
            // Column 5 gets alpha 1, column 30 gets 0 and column 75 gets 255. The faint strip is
            // there to show that a touch passes through at alpha 0 alone, not at merely low alpha.
            const std::uint8_t alpha = x < 10 ? 1 : x < 50 ? 0 : 255;
            p[0] = 200, p[1] = 40, p[2] = 40, p[3] = alpha;
        }
    engine::render::Image image;
    EXPECT_TRUE(image.initWithRawData(rgba.data(), 100, 100));
    return engine::render::TextureCache::getInstance().addImage(image, "half-transparent");
}

// Every test starts with one wired object on the scene and an empty log. Tests that need something
// behind it add a second object at a lower z with a log of its own, so the two sets of callbacks
// can't be confused.
class TouchObjectTest : public WidgetTest {
  protected:
    // The log has to exist before add(), which hands it to the object as the target of its
    // callbacks.
    void SetUp() override {
        WidgetTest::SetUp();
        log_ = CallbackLog::create();
        object_ = add("kidscontrol_btn_5.png", {300.f, 300.f}, 0, log_.get());
    }

    // Returns a plain pointer to an object the scene owns. A higher z puts an object in front,
    // where it is offered a touch first. The frame run at the end settles the object on stage
    // before the first touch.
    KOVAS_TouchObject* add(const std::string& file, Vec2 at, int z, CallbackLog* log) {
        KOVAS_TouchObject* object = KOVAS_TouchObject::create(file);
        EXPECT_NE(object, nullptr);
        object->setPosition(at);
        wire(object, log);
        scene()->addChild(object, z);
        h().step();
        return object;
    }

    // Shared with objects that are not built by add(). The hold callback is left out, so the logs
    // of the other tests stay free of "held" however long a finger rests.
    static void wire(KOVAS_TouchObject* object, CallbackLog* log) {
        object->setSelectorPressed(log, KOVAS_selector(&CallbackLog::pressed));
        object->setSelectorRelease(log, KOVAS_selector(&CallbackLog::released));
        object->setSelectorCancelled(log, KOVAS_selector(&CallbackLog::cancelled));
    }

    RefPtr<CallbackLog> log_;
    // Not an owning pointer: once a test removes the object from the scene, it must not be used
    // again unless a RefPtr was taken first.
    KOVAS_TouchObject* object_ = nullptr;  // 120 x 120 around (300, 300)
};

// A script for finger 0 and the callbacks it should cause. With checkInsideDisabled set, lifting
// the finger outside the object still counts as a release.
struct Gesture {
    const char* name;
    bool checkInsideDisabled;
    std::vector<std::pair<char, Vec2>> steps;  // 'b'egan, 'm'oved, 'e'nded, 'c'ancelled
    const char* expected;
};

// The edge point (360, 360) is the far corner, 300 + 60 each way, and it counts as inside, unlike
// the top and right edges of a skeleton slot's outline. A release is judged by where the finger
// lifts: sliding off and back still gives one. A touch that begins outside is not claimed, so
// moving onto the object later does nothing.
TEST_F(TouchObjectTest, CallbacksFollowTheFinger) {
    const Vec2 in{300.f, 300.f}, edge{360.f, 360.f}, off{500.f, 300.f};
    const std::vector<Gesture> gestures = {
        {"tap inside", false, {{'b', in}, {'e', in}}, "pressed,released"},
        {"tap on the very edge", false, {{'b', edge}, {'e', edge}}, "pressed,released"},
        {"slide off and lift", false, {{'b', in}, {'m', off}, {'e', off}}, "pressed"},
        {"slide off and back",
         false,
         {{'b', in}, {'m', off}, {'m', in}, {'e', in}},
         "pressed,released"},
        {"lift anywhere counts", true, {{'b', in}, {'m', off}, {'e', off}}, "pressed,released"},
        {"cancelled", false, {{'b', in}, {'c', in}}, "pressed,cancelled"},
        {"begins outside", false, {{'b', off}, {'m', in}, {'e', in}}, ""},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        log_->names.clear();
        object_->setDisableCheckTouchInside(g.checkInsideDisabled);
        // Plays the script in order; the four letters exclude each other, so one call is made for
        // each step.
        for (const auto& [kind, at] : g.steps) {
            if (kind == 'b') h().touchBegan(0, at);
            if (kind == 'm') h().touchMoved(0, at);
            if (kind == 'e') h().touchEnded(0, at);
            if (kind == 'c') h().touchCancelled(0, at);
        }
        EXPECT_EQ(log_->joined(), g.expected);
        for (engine::core::Ref* sender : log_->senders)
            EXPECT_EQ(sender, object_);
        log_->senders.clear();
        // However the gesture ended, the object must be ready for the next one. The same object
        // serves all cases, so a leftover finger id would make the following case fail too.
        EXPECT_FALSE(object_->getIsPressed());
        EXPECT_EQ(object_->getCurrTouchId(), -1);
    }
}

// Two pieces of state part ways here: the pressed flag drops for the rest of the touch, while the
// finger id stays at 0 because the object goes on following that finger until it lifts.
TEST_F(TouchObjectTest, SlidingOffClearsThePressForGood) {
    h().touchBegan(0, {300.f, 300.f});
    EXPECT_TRUE(object_->getIsPressed());
    EXPECT_EQ(object_->getCurrTouchId(), 0);
    h().touchMoved(0, {500.f, 300.f});
    EXPECT_FALSE(object_->getIsPressed());
    h().touchMoved(0, {300.f, 300.f});
    EXPECT_FALSE(object_->getIsPressed()) << "it never comes back for this touch";
    EXPECT_EQ(object_->getCurrTouchId(), 0);
    h().touchEnded(0, {300.f, 300.f});
}

// With the default delay of 1.3 s, nothing has come at 1.2 s, one call has come at 1.4 s, and two
// further seconds of holding add no second one. The count then stays at 1 through the two
// broken-off holds.
TEST_F(TouchObjectTest, HoldFiresOnceAfterItsDelayOnlyWhileTheFingerStays) {
    object_->setSelectorHold(log_.get(), KOVAS_selector(&CallbackLog::held));
    EXPECT_FLOAT_EQ(object_->getHoldDelay(), 1.3f);

    h().touchBegan(0, {300.f, 300.f});
    h().runFor(1.2f);
    EXPECT_EQ(log_->count("held"), 0u);
    h().runFor(0.2f);
    EXPECT_EQ(log_->count("held"), 1u);
    h().runFor(2.f);
    EXPECT_EQ(log_->count("held"), 1u);
    h().touchEnded(0, {300.f, 300.f});

    // Slid off before the delay: no hold, although the timer runs out.
    h().touchBegan(0, {300.f, 300.f});
    h().touchMoved(0, {500.f, 300.f});
    // Long enough for the 1.3 s timer to finish under a finger that is still down but off the
    // object. It is the lost press that keeps the callback back.
    h().runFor(2.f);
    h().touchEnded(0, {500.f, 300.f});
    EXPECT_EQ(log_->count("held"), 1u);

    // Lifted before the delay: the timer is stopped with the touch.
    h().touchBegan(0, {300.f, 300.f});
    h().runFor(0.5f);
    h().touchEnded(0, {300.f, 300.f});
    // The timer is an action on the object, found by its tag. Lifting the finger has to remove it
    // at once; left running, it could fire during a later press.
    EXPECT_EQ(object_->getActionByTag(KOVAS_TouchObject::kHoldActionTag), nullptr);
    h().runFor(2.f);
    EXPECT_EQ(log_->count("held"), 1u);
}

// Being disabled silences the callbacks but does not by itself open the way to what lies behind;
// that is a separate setting, changed halfway through.
TEST_F(TouchObjectTest, DisabledObjectSwallowsSilentlyOrLetsThrough) {
    RefPtr<CallbackLog> behindLog = CallbackLog::create();
    // Same centre but lower z, so the panel hears of a touch only when the front object lets it
    // by.
    add("kidscontrol_panel.png", {300.f, 300.f}, -1, behindLog.get());
    object_->setEnabled(false);

    h().tap({300.f, 300.f});
    EXPECT_EQ(log_->joined(), "");
    EXPECT_EQ(behindLog->joined(), "") << "a disabled object still swallows";

    object_->setNotPassThrough(false);
    h().tap({300.f, 300.f});
    EXPECT_EQ(log_->joined(), "");
    EXPECT_EQ(behindLog->joined(), "pressed,released");
}

// The second finger comes down inside the object, 10 points from the first. Its lift must not be
// taken for the first finger's: the log has to show one press and one release, with id 0 tracked
// in between.
TEST_F(TouchObjectTest, SecondFingerIsNotClaimedAndTheFirstGoesOn) {
    RefPtr<CallbackLog> behindLog = CallbackLog::create();
    add("kidscontrol_panel.png", {300.f, 300.f}, -1, behindLog.get());

    h().touchBegan(0, {300.f, 300.f});
    h().touchBegan(1, {310.f, 310.f});
    h().touchEnded(1, {310.f, 310.f});
    EXPECT_EQ(object_->getCurrTouchId(), 0);
    h().touchEnded(0, {300.f, 300.f});
    EXPECT_EQ(log_->joined(), "pressed,released");
}

// The notification arrives between press and lift, as it does when a box opens under a resting
// finger. The press is dropped quietly: the lift gives no release, and no cancel is reported
// either.
TEST_F(TouchObjectTest, OpeningABoxCutsThePressInProgress) {
    h().touchBegan(0, {300.f, 300.f});
    engine::core::NotificationCenter::getInstance().postNotification(
        kovas::kNotifyDisablePropagateEvent);
    h().touchEnded(0, {300.f, 300.f});
    EXPECT_EQ(log_->joined(), "pressed");
    EXPECT_EQ(object_->getCurrTouchId(), -1);
    // The next touch is whole again.
    h().tap({300.f, 300.f});
    // The log was not cleared, so the first "pressed" is the one that was cut, and the pair after
    // it comes from the fresh tap.
    EXPECT_EQ(log_->joined(), "pressed,pressed,released");
}

// Two nested nodes with rotation, uneven scale and skew make sure that the touched point is taken
// back through the whole chain of transforms before a pixel is looked up. A shortcut that handled
// position or scale alone would read the wrong column.
TEST_F(TouchObjectTest, TransparentPixelsLetTheTouchThroughUnderAnyTransform) {
    RefPtr<CallbackLog> behindLog = CallbackLog::create();
    add("kidscontrol_panel.png", {512.f, 384.f}, -1, behindLog.get());
    // The fixture's own object would share the stage and the log, so it goes first and is not
    // touched again.
    object_->removeFromParent();

    auto* holder = engine::scene::Node::create();
    holder->setPosition(512.f, 384.f);
    holder->setScale(1.5f);
    holder->setRotation(30.f);
    scene()->addChild(holder, 1);
    KOVAS_TouchObject* front = KOVAS_TouchObject::createWithTexture(halfTransparentTexture());
    ASSERT_NE(front, nullptr);
    front->setRotation(90.f);
    front->setScale(1.2f, 0.8f);
    front->setSkewX(10.f);
    front->setDiscardTouchOnAlphaChannel(true);
    wire(front, log_.get());
    holder->addChild(front);
    h().step();

    struct Case {
        float localX;
        bool frontClaims;
        bool onTransparent;
    };
    // The columns alternate between claimed and let through, so an answer left over from the touch
    // before would be caught.
    for (const Case& c : {Case{30.f, false, true}, Case{75.f, true, false}, Case{5.f, true, false},
                          Case{45.f, false, true}}) {
        SCOPED_TRACE(c.localX);
        log_->names.clear();
        behindLog->names.clear();
        // Starts from a known column of the picture and works out where it shows on stage. The
        // test therefore needs no hand-computed positions and stays right if the transforms above
        // are changed.
        const Vec2 world = front->convertToWorldSpace({c.localX, 50.f});
        // This call also looks up the alpha and stores the answer, so it has to come before the
        // flag is read. It returns true on a transparent pixel as well; turning the touch away is
        // left to the claiming step.
        EXPECT_TRUE(front->containsTouchLocation(world)) << "the rectangle test alone decides";
        EXPECT_EQ(front->getIsLastTouchOnAlphaChannel(), c.onTransparent);
        h().tap(world);
        EXPECT_EQ(log_->joined(), c.frontClaims ? "pressed,released" : "");
        EXPECT_EQ(behindLog->joined(), c.frontClaims ? "" : "pressed,released");
    }
    // Just outside the rectangle, through the same transforms.
    EXPECT_FALSE(front->containsTouchLocation(front->convertToWorldSpace({101.f, 50.f})));
    // The picture spans 0 to 100 in its own space, so these two points miss by a single point, one
    // past the right side and one below the bottom.
    EXPECT_FALSE(front->containsTouchLocation(front->convertToWorldSpace({60.f, -1.f})));
    // Sampling left the object where it was.
    EXPECT_FLOAT_EQ(front->getRotation(), 90.f);
    EXPECT_FLOAT_EQ(front->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(front->getSkewX(), 10.f);
    EXPECT_EQ(front->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

// The alpha under the finger comes from the picture kept at load, not from drawing the object
// and reading a pixel back: with no renderer at all the answer is the same.
TEST_F(TouchObjectTest, TheAlphaUnderTheFingerNeedsNoDrawing) {
    KOVAS_TouchObject* object = KOVAS_TouchObject::createWithTexture(halfTransparentTexture());
    ASSERT_NE(object, nullptr);
    object->setDiscardTouchOnAlphaChannel(true);
    object->setPosition(200.f, 200.f);
    scene()->addChild(object);
    h().step();
    auto& director = engine::scene::Director::getInstance();
    // The director is shared by all tests, so its renderer is kept here and put back at the end.
    // Only EXPECT checks stand in between, because a failing ASSERT would return early and leave
    // later tests with no renderer.
    engine::render::Renderer* renderer = director.getRenderer();
    director.setRenderer(nullptr);
    for (const auto& [x, transparent] : {std::pair{30.f, true}, std::pair{75.f, false}}) {
        EXPECT_TRUE(object->containsTouchLocation(object->convertToWorldSpace({x, 50.f})));
        EXPECT_EQ(object->getIsLastTouchOnAlphaChannel(), transparent) << x;
    }
    director.setRenderer(renderer);
}

// A negative fixed priority goes ahead of the scene order, so the object that is drawn underneath
// wins the touch and swallows it.
TEST_F(TouchObjectTest, FixedPriorityAndDispatcherControl) {
    // A fixed -1 object behind the topmost one still gets the touch first.
    KOVAS_TouchObject* behind = KOVAS_TouchObject::create("kidscontrol_panel.png");
    RefPtr<CallbackLog> behindLog = CallbackLog::create();
    behind->setSelectorPressed(behindLog.get(), KOVAS_selector(&CallbackLog::pressed));
    behind->setPriorityTouch(-1);
    behind->setPosition(300.f, 300.f);
    scene()->addChild(behind, -1);
    h().tap({300.f, 300.f});
    EXPECT_EQ(behindLog->joined(), "pressed");
    EXPECT_EQ(log_->joined(), "");

    // Off stage a fixed registration is dropped, and made again on entering.
    RefPtr<KOVAS_TouchObject> keep(behind);
    behind->removeFromParent();
    EXPECT_FALSE(behind->getTouchListener()->isRegistered());
    scene()->addChild(behind, -1);
    EXPECT_TRUE(behind->getTouchListener()->isRegistered());

    // The object stays on the scene but no longer hears touches, so the tap now reaches the one in
    // front, whose log was empty until here.
    behind->removeFromDispatcher();
    h().tap({300.f, 300.f});
    EXPECT_EQ(log_->joined(), "pressed,released");

    object_->removeFromDispatcher();
    h().tap({300.f, 300.f});
    // Unchanged from the check before: with both objects out of the dispatcher the tap reaches
    // neither. Adding one back brings the second pair.
    EXPECT_EQ(log_->joined(), "pressed,released");
    object_->addToDispatcher();
    h().tap({300.f, 300.f});
    EXPECT_EQ(log_->joined(), "pressed,released,pressed,released");
}

TEST_F(TouchObjectTest, CountersAndSerialNumbers) {
    // The fixture's object already counts as live, and others might, so the checks compare with
    // this starting value and not with fixed numbers.
    const int live = KOVAS_TouchObject::getStaticCounter();
    RefPtr<KOVAS_TouchObject> a = KOVAS_TouchObject::create("kidscontrol_btn_1.png");
    RefPtr<KOVAS_TouchObject> b = KOVAS_TouchObject::create("kidscontrol_btn_2.png");
    EXPECT_EQ(KOVAS_TouchObject::getStaticCounter(), live + 2);
    EXPECT_EQ(b->getSerialNumber(), a->getSerialNumber() + 1);
    EXPECT_EQ(a->getfilename(), "kidscontrol_btn_1.png");
    EXPECT_EQ(KOVAS_TouchObject::create("no_such_picture.png"), nullptr);
    EXPECT_EQ(KOVAS_TouchObject::getStaticCounter(), live + 2) << "the half-built one is gone";
    // The test's reference is dropped, but the autorelease pool still holds one from create(), so
    // the counter can't fall until the frame ends. After that b is the one left of the two.
    a.reset();
    h().step();  // the pool gives back its reference at the end of the frame
    EXPECT_EQ(KOVAS_TouchObject::getStaticCounter(), live + 1);
}

// The shadow is made at the first showShadow() and then kept as a child of the piece. Hiding fades
// it to opacity 1 and leaves it in place, which is why the same pointer can be checked all the way
// through.
TEST_F(TouchObjectTest, ShadowFadesInBehindAndOutWithoutGoing) {
    KOVAS_TouchObjectShadow* piece = KOVAS_TouchObjectShadow::create("kidscontrol_btn_7.png");
    ASSERT_NE(piece, nullptr);
    scene()->addChild(piece);
    piece->hideShadow();
    EXPECT_EQ(piece->getShadow(), nullptr) << "hiding before showing does nothing";

    piece->showShadow();
    engine::scene::Sprite* shadow = piece->getShadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getParent(), piece);
    EXPECT_EQ(shadow->getLocalZOrder(), -1);
    // 0.02 x 120 right and down.
    EXPECT_NEAR(shadow->getPositionX(), 2.4f, 1e-5f);
    EXPECT_NEAR(shadow->getPositionY(), -2.4f, 1e-5f);
    // Enough time for the fade to finish; the opacity is compared exactly, so a shorter run could
    // catch it halfway.
    h().runFor(0.2f);
    EXPECT_EQ(shadow->getOpacity(), 60);
    EXPECT_EQ(shadow->getColor(), (engine::core::Color3B{20, 20, 20}));

    piece->hideShadow();
    h().runFor(0.2f);
    EXPECT_EQ(shadow->getOpacity(), 1);
    piece->showShadow();
    EXPECT_EQ(piece->getShadow(), shadow) << "the same picture comes back";
    h().runFor(0.2f);
    EXPECT_EQ(shadow->getOpacity(), 60);
}

// A resting piece keeps a faint flat shadow that goes with the piece's own fading; lifting it
// darkens the shadow, putting it down brings the faint one back, and switching the resting
// shadow off leaves none.
TEST_F(TouchObjectTest, RestingShadowStaysFaintAndFadesWithTheObject) {
    // Three levels are told apart: 40 at rest, 60 while lifted and 1 when there should be no
    // shadow. Where hideShadow() ends depends on the resting setting: back at 40 with it on, at 1
    // without it.
    KOVAS_TouchObjectShadow* piece = KOVAS_TouchObjectShadow::create("kidscontrol_btn_7.png");
    ASSERT_NE(piece, nullptr);
    scene()->addChild(piece);
    piece->setRestingShadow(true);
    engine::scene::Sprite* shadow = piece->getShadow();
    ASSERT_NE(shadow, nullptr);
    h().runFor(0.2f);
    EXPECT_EQ(shadow->getOpacity(), 40);
    // The flag speaks of the lifted shadow alone, so it stays false although a faint one can be
    // seen.
    EXPECT_FALSE(piece->isShadowShown());
    piece->setOpacity(0);
    // The displayed opacity takes the piece's own into account: 40 scaled by 0 out of 255 is 0.
    // The piece is made opaque again before the lifting steps.
    EXPECT_EQ(shadow->getDisplayedOpacity(), 0) << "a hidden piece leaves no shadow behind";
    piece->setOpacity(255);

    piece->showShadow();
    h().runFor(0.2f);
    EXPECT_EQ(shadow->getOpacity(), 60);
    piece->hideShadow();
    h().runFor(0.2f);
    EXPECT_EQ(shadow->getOpacity(), 40);
    piece->setRestingShadow(false);
    h().runFor(0.2f);
    EXPECT_EQ(shadow->getOpacity(), 1);
}

}  // namespace
}  // namespace widgets_test
