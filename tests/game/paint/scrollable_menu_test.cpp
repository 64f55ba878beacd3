// The scrolling pen column under real touches: taps against drags, the item first touched
// activated either way, the bounce back into range, clipping to the visible area, and touches
// outside it left for what lies beneath.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItemImage.h"
#include "game/pages/ScrollableMenu.h"
#include "tests/support/Harness.h"

namespace paint_test {
namespace {

using engine::core::Vec2;
using game::ScrollableMenu;

// Four 400 x 100 pens at half scale: 110-unit steps become 55 points, the column's origin is
// the centre of the last pen. At rest the origin sits at y 200, so pens 1 and 2 (y 365, 310)
// are inside the visible band 290..590 and pens 3 and 4 (255, 200) are cut off; the column
// may rise until its origin is at 290 + 110 = 400.
const engine::core::Rect kVisible{500.f, 290.f, 200.f, 300.f};
const Vec2 kStart{600.f, 200.f};
constexpr float kLimit = 400.f;

class ScrollableMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(harness_.ok());
        scene_ = engine::scene::Scene::create();
        scene_->addChild(engine::scene::LayerColor::create({255, 255, 255, 255}), -1);
        engine::scene::Director::getInstance().runWithScene(scene_);
        beneath_ = engine::input::EventListenerTouchOneByOne::create();
        beneath_->onTouchBegan = [this](engine::input::Touch*) {
            ++touchesBeneath_;
            return true;
        };
        engine::scene::Director::getInstance()
            .getEventDispatcher()
            .addEventListenerWithFixedPriority(beneath_.get(), 1);
        harness_.step();
    }
    void TearDown() override {
        engine::scene::Director::getInstance().getEventDispatcher().removeEventListener(
            beneath_.get());
    }

    ScrollableMenu* build(bool scrollable) {
        std::vector<engine::ui::MenuItem*> items;
        for (int n = 3; n <= 6; ++n) {
            const std::string file = "pen_" + std::to_string(n) + ".png";
            auto* item = engine::ui::MenuItemImage::create(
                file, file, [this, n](engine::core::Ref*) { activated_.push_back(n); });
            item->setTag(n);
            items.push_back(item);
        }
        ScrollableMenu* menu = ScrollableMenu::create(items);
        menu->alignVertically();
        menu->setScrollable(scrollable);
        menu->setScale(0.5f);
        menu->setStartPosition(kStart.x, kStart.y);
        menu->setScissorRect(kVisible);
        scene_->addChild(menu);
        harness_.step();
        return menu;
    }

    testsupport::Harness harness_{{1024.f, 768.f}};
    engine::scene::Scene* scene_ = nullptr;
    engine::core::RefPtr<engine::input::EventListenerTouchOneByOne> beneath_;
    int touchesBeneath_ = 0;
    std::vector<int> activated_;
};

TEST_F(ScrollableMenuTest, TapsAndDragsActivateTheFirstItemAndBounceIntoRange) {
    struct Case {
        const char* name;
        bool scrollable;
        Vec2 from, to;
        bool tap;
        int activated;
        float restingY;
    };
    const Case cases[] = {
        // 2 % of 768 is 15.4 points: a wobble of 10 is still a tap.
        {"wobble", true, {600, 365}, {608, 375}, true, 3, kStart.y},
        {"drag up a little", true, {600, 310}, {600, 360}, false, 4, 250.f},
        {"drag down past the start", true, {600, 365}, {600, 315}, false, 3, kStart.y},
        {"drag up past the limit", true, {600, 310}, {600, 560}, false, 4, kLimit},
        // Released over the other pen: the first one still fires, flagged as a drag.
        {"fixed menu", false, {600, 365}, {600, 310}, false, 3, kStart.y},
        // Empty space of the band: claimed, nothing activated.
        {"between pens", true, {680, 500}, {680, 500}, true, 0, kStart.y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        activated_.clear();
        ScrollableMenu* menu = build(c.scrollable);
        harness_.drag(c.from, c.to, 10);
        EXPECT_EQ(menu->isTap, c.tap);
        EXPECT_EQ(activated_, c.activated ? std::vector<int>{c.activated} : std::vector<int>{});
        harness_.runFor(ScrollableMenu::kBounceSeconds + 0.05f);
        EXPECT_NEAR(menu->getPositionY(), c.restingY, 0.01f);
        EXPECT_EQ(menu->getPositionX(), kStart.x);
        EXPECT_EQ(touchesBeneath_, 0);
        menu->removeFromParent();
    }
}

TEST_F(ScrollableMenuTest, CancelledDragUnselectsWithoutActivatingAndStillBounces) {
    ScrollableMenu* menu = build(true);
    harness_.touchBegan(0, {600, 365});
    harness_.touchMoved(0, {600, 320});
    harness_.touchCancelled(0, {600, 320});
    harness_.runFor(ScrollableMenu::kBounceSeconds + 0.05f);
    EXPECT_TRUE(activated_.empty());
    EXPECT_NEAR(menu->getPositionY(), kStart.y, 0.01f);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
}

TEST_F(ScrollableMenuTest, TouchOutsideTheBandGoesBeneathAndOnlyTheBandIsDrawn) {
    build(true);
    harness_.tap({600, 255});  // pen 5 lies here, but outside the band
    EXPECT_TRUE(activated_.empty());
    EXPECT_EQ(touchesBeneath_, 1);

    engine::render::Image shot = harness_.screenshot();
    auto isWhite = [&shot](int x, int y) {
        const std::uint8_t* p =
            shot.getData() + 4 * ((shot.getHeight() - 1 - y) * shot.getWidth() + x);
        return p[0] > 245 && p[1] > 245 && p[2] > 245;
    };
    EXPECT_FALSE(isWhite(600, 365));
    EXPECT_FALSE(isWhite(600, 310));
    EXPECT_TRUE(isWhite(600, 255));
    EXPECT_TRUE(isWhite(600, 200));
}

TEST_F(ScrollableMenuTest, ScalingTwiceMultipliesTheExtentTwice) {
    ScrollableMenu* menu = build(true);
    EXPECT_EQ(menu->getSize(), engine::core::Size(200.f, 220.f));
    EXPECT_FLOAT_EQ(menu->getItemSpacing(), 110.f);
    menu->setScale(0.5f);
    EXPECT_EQ(menu->getSize(), engine::core::Size(100.f, 110.f));
}

}  // namespace
}  // namespace paint_test
