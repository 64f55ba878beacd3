// The scroll view under a finger on the frame clock: drag, glide, bounce, jumps, clipping by
// pixels, and child touch objects that keep their taps.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollViewDelegate.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::core::Color4B;
using engine::core::Vec2;
using engine::ui::ScrollView;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

class ScrollViewTest : public tests::UiFixture, public engine::ui::ScrollViewDelegate {
  protected:
    // A 200x100 view whose lower-left corner is at (50, 70) of the window, inside a moved
    // holder, over a 200x400 container shown from its top: offsets run from -300 to 0.
    void SetUp() override {
        UiFixture::SetUp();
        holder_ = engine::scene::Node::create();
        holder_->setPosition(30, 40);
        scene_->addChild(holder_);
        view_ = ScrollView::create({200, 100});
        view_->setPosition(20, 30);
        view_->setContainerSize({200, 400});
        view_->setDelegate(this);
        holder_->addChild(view_);
        view_->jumpToTop();
        scrolled_ = 0;
        harness_.step();
    }

    void scrollViewDidScroll(ScrollView* view) override {
        EXPECT_EQ(view, view_);
        ++scrolled_;
    }

    float offsetY() const { return view_->getContentOffset().y; }

    engine::scene::Node* holder_ = nullptr;
    ScrollView* view_ = nullptr;
    int scrolled_ = 0;
};

TEST_F(ScrollViewTest, StartsAtTheTopAfterJumpToTop) {
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -300));
    view_->setContentOffset({0, -120});
    view_->jumpToTop();
    EXPECT_EQ(offsetY(), -300);
}

TEST_F(ScrollViewTest, ContentScrolledOutOfSightTakesNoTaps) {
    // The view shows world points (50..250, 70..170).
    auto* child = engine::scene::Node::create();
    view_->addChild(child);
    auto* outsider = engine::scene::Node::create();
    scene_->addChild(outsider);
    EXPECT_TRUE(ScrollView::isVisibleThroughScrollViews(child, {100, 80}));
    EXPECT_FALSE(ScrollView::isVisibleThroughScrollViews(child, {100, 200}));
    EXPECT_FALSE(ScrollView::isVisibleThroughScrollViews(child, {10, 80}));
    EXPECT_TRUE(ScrollView::isVisibleThroughScrollViews(outsider, {100, 200}));
}

TEST_F(ScrollViewTest, DragMovesTheContainerByTheDragDistance) {
    harness_.touchBegan(0, {150, 100});
    for (int i = 1; i <= 4; ++i)
        harness_.touchMoved(0, {150, 100 + 10.f * i});
    EXPECT_FLOAT_EQ(offsetY(), -260);
    EXPECT_TRUE(view_->isDragging());
    EXPECT_GT(scrolled_, 0);
    // Held still: nothing moves.
    harness_.step(10);
    EXPECT_FLOAT_EQ(offsetY(), -260);
}

TEST_F(ScrollViewTest, HorizontalMovesOfAVerticalViewAreIgnored) {
    harness_.drag({150, 100}, {100, 100}, 5);
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -300));
}

TEST_F(ScrollViewTest, ReleaseGlidesOnThenSettles) {
    harness_.touchBegan(0, {150, 80});
    for (int i = 1; i <= 6; ++i)  // 10 points a frame: 600 points/s
        harness_.touchMoved(0, {150, 80 + 10.f * i});
    EXPECT_FLOAT_EQ(offsetY(), -240);
    harness_.touchEnded(0, {150, 140});
    float next = offsetY();
    EXPECT_GT(next, -240 + 5);
    harness_.runFor(3.f);
    float settled = offsetY();
    EXPECT_GT(settled, next + 20);
    EXPECT_LE(settled, 0);
    harness_.runFor(1.f);
    EXPECT_EQ(offsetY(), settled);
}

TEST_F(ScrollViewTest, FingerHeldStillBeforeLiftingLeavesNoGlide) {
    harness_.touchBegan(0, {150, 80});
    harness_.touchMoved(0, {150, 120});
    harness_.step(20);
    harness_.touchEnded(0, {150, 120});
    float atRelease = offsetY();
    harness_.runFor(1.f);
    EXPECT_EQ(offsetY(), atRelease);
}

// Pulled past either end and let go, the content springs back exactly to that end.
TEST_F(ScrollViewTest, DraggingPastAnEndBouncesBackToTheEdge) {
    struct Case {
        const char* what;
        float startOffset, dragBy, edge;
    };
    for (const Case& c :
         {Case{"past the top", -300, -80, -300}, Case{"past the bottom", 0, 80, 0}}) {
        SCOPED_TRACE(c.what);
        view_->setContentOffset({0, c.startOffset});
        harness_.touchBegan(0, {150, 120});
        for (int i = 1; i <= 8; ++i)
            harness_.touchMoved(0, {150, 120 + c.dragBy * i / 8});
        float pulled = offsetY();
        EXPECT_GT(std::abs(pulled - c.edge), 20);
        // The pull resists: the content moves less than the finger.
        EXPECT_LT(std::abs(pulled - c.edge), std::abs(c.dragBy));
        harness_.touchEnded(0, {150, 120 + c.dragBy});
        harness_.runFor(1.5f);
        EXPECT_EQ(offsetY(), c.edge);
    }
}

TEST_F(ScrollViewTest, ShortContainerStaysAtTheTop) {
    view_->setContainerSize({200, 60});
    view_->jumpToTop();
    EXPECT_EQ(offsetY(), 40);
    harness_.drag({150, 100}, {150, 60}, 4);
    harness_.runFor(1.5f);
    EXPECT_EQ(offsetY(), 40);
}

TEST_F(ScrollViewTest, CancelStopsTheScrollingWhereItIs) {
    harness_.touchBegan(0, {150, 80});
    for (int i = 1; i <= 6; ++i)
        harness_.touchMoved(0, {150, 80 + 10.f * i});
    harness_.touchCancelled(0, {150, 140});
    float atCancel = offsetY();
    harness_.runFor(1.f);
    EXPECT_EQ(offsetY(), atCancel);
    EXPECT_FALSE(view_->isDragging());
}

TEST_F(ScrollViewTest, TouchesOffOrOutsideTheViewDoNotScroll) {
    harness_.drag({20, 20}, {20, 100}, 4);  // below and left of the view
    EXPECT_EQ(offsetY(), -300);
    view_->setTouchEnabled(false);
    harness_.drag({150, 100}, {150, 140}, 4);
    harness_.runFor(0.5f);
    EXPECT_EQ(offsetY(), -300);
    EXPECT_EQ(scrolled_, 0);
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesInItsTime) {
    view_->setContentOffset({0, -100}, true);
    harness_.step(3);
    EXPECT_GT(offsetY(), -300);
    EXPECT_LT(offsetY(), -100);
    harness_.runFor(ScrollView::kAnimationSeconds);
    EXPECT_EQ(offsetY(), -100);
}

// Container rows 300..400 are shown at window rows 70..170; a red square inside the view
// shows, green squares just below and above the view are cut off.
TEST_F(ScrollViewTest, ContentOutsideTheViewIsNotDrawn) {
    auto place = [this](Color4B color, float x, float y) {
        auto* square = solidSprite(20, 20, color);
        square->setAnchorPoint({0, 0});
        square->setPosition(x, y);
        view_->addChild(square);
    };
    place(kRed, 10, 310);     // window (60..80, 80..100)
    place(kGreen, 10, 250);   // window (60..80, 20..40)
    place(kGreen, 10, 420);   // window (60..80, 190..210)
    place(kGreen, 210, 310);  // right of the view: window (260..280, 80..100)
    EXPECT_EQ(pixelAt(70, 90), kRed);
    EXPECT_EQ(pixelAt(70, 30), kBlack);
    EXPECT_EQ(pixelAt(70, 200), kBlack);
    EXPECT_EQ(pixelAt(270, 90), kBlack);
    // Scrolled by 100, the lower green square comes into the view at window rows 120..140
    // and the red one leaves it.
    view_->setContentOffset({0, -200});
    EXPECT_EQ(pixelAt(70, 130), kGreen);
    EXPECT_EQ(pixelAt(70, 185), kBlack);
}

class ChildTouchTest : public ScrollViewTest {
  protected:
    // A 40x40 touch object in the view at window (60..100, 80..120), with its own listener.
    void SetUp() override {
        ScrollViewTest::SetUp();
        child_ = solidSprite(40, 40, kRed);
        child_->setAnchorPoint({0, 0});
        child_->setPosition(10, 310);
        view_->addChild(child_);
        listener_ = engine::input::EventListenerTouchOneByOne::create();
        listener_->onTouchBegan = [this](engine::input::Touch* touch) {
            auto local = child_->convertToNodeSpace(touch->getLocation());
            bool inside = engine::core::Rect({}, child_->getContentSize()).containsPoint(local);
            if (inside) ++began_;
            return inside;
        };
        listener_->onTouchMoved = [this](engine::input::Touch*) { ++moved_; };
        listener_->onTouchEnded = [this](engine::input::Touch*) { ++ended_; };
        listener_->onTouchCancelled = [this](engine::input::Touch*) { ++cancelled_; };
        engine::scene::Director::getInstance()
            .getEventDispatcher()
            .addEventListenerWithSceneGraphPriority(listener_, child_);
    }

    engine::scene::Sprite* child_ = nullptr;
    engine::input::EventListenerTouchOneByOne* listener_ = nullptr;
    int began_ = 0, moved_ = 0, ended_ = 0, cancelled_ = 0;
};

TEST_F(ChildTouchTest, ChildGetsItsTap) {
    harness_.tap({80, 100});
    EXPECT_EQ(began_, 1);
    EXPECT_EQ(ended_, 1);
    EXPECT_EQ(cancelled_, 0);
    EXPECT_EQ(offsetY(), -300);
}

TEST_F(ChildTouchTest, DragFromTheChildScrollsAndTheChildKeepsItsTouch) {
    harness_.drag({80, 90}, {80, 130}, 4);
    EXPECT_EQ(began_, 1);
    EXPECT_EQ(moved_, 4);
    EXPECT_EQ(ended_, 1);
    EXPECT_EQ(cancelled_, 0);
    EXPECT_GT(offsetY(), -300 + 39);
}

TEST_F(ChildTouchTest, SwallowingChildKeepsTheTouchFromTheView) {
    listener_->setSwallowTouches(true);
    harness_.drag({80, 90}, {80, 130}, 4);
    EXPECT_EQ(ended_, 1);
    EXPECT_EQ(offsetY(), -300);
}

}  // namespace
