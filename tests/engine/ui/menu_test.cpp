// The menu of picture items as a finger meets it: which item fires, when nothing does, and
// that the menu keeps its touches from what lies behind it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::core::Ref;
using engine::core::Vec2;
using engine::ui::Menu;
using engine::ui::MenuItemImage;

// Sends simulated touches to a menu with two items and checks which item's callback runs. Items
// from `makeItem` push their sender into `fired_`, so the tests compare counts and item pointers.
// A press selects the item under the finger, moves may change or clear the selection, and lifting
// the finger fires what is still selected. Other tests cover items that cannot be used, a listener
// behind the menu, and a subclass.
class MenuTest : public tests::UiFixture {
  protected:
    // Two 40x40 items centred at (60, 100) and (160, 100); each press is logged by tag.
    void SetUp() override {
        UiFixture::SetUp();
        left_ = makeItem(1, {60, 100});
        right_ = makeItem(2, {160, 100});
        menu_ = Menu::createWithItems({left_, right_});
        scene_->addChild(menu_);
        harness_.step();
    }

    // The position is the item's centre, so a 40x40 item at (60, 100) covers x 40..80 and y
    // 80..120. The callback captures the fixture, which must outlive any touch on the item.
    MenuItemImage* makeItem(int tag, Vec2 at) {
        auto* item = MenuItemImage::createWithSprites(
            solidSprite(40, 40, {200, 0, 0, 255}), solidSprite(40, 40, {0, 200, 0, 255}),
            solidSprite(40, 40, {90, 90, 90, 255}),
            [this](Ref* sender) { fired_.push_back(sender); });
        item->setTag(tag);
        item->setPosition(at);
        return item;
    }

    MenuItemImage* left_ = nullptr;
    MenuItemImage* right_ = nullptr;
    Menu* menu_ = nullptr;
    std::vector<Ref*> fired_;
};

TEST_F(MenuTest, TapFiresTheItemOnceWithItselfAsSender) {
    // Off centre but inside `left_`. Pressing only selects the item and swaps its picture; the
    // callback waits for the release.
    harness_.touchBegan(0, {70, 110});
    EXPECT_TRUE(left_->isSelected());
    EXPECT_TRUE(left_->getSelectedImage()->isVisible());
    EXPECT_FALSE(left_->getNormalImage()->isVisible());
    EXPECT_EQ(menu_->getState(), Menu::State::TrackingTouch);
    EXPECT_TRUE(fired_.empty());

    harness_.touchEnded(0, {70, 110});
    ASSERT_EQ(fired_.size(), 1u);
    EXPECT_EQ(fired_[0], left_);
    EXPECT_FALSE(left_->isSelected());
    EXPECT_TRUE(left_->getNormalImage()->isVisible());
    EXPECT_EQ(menu_->getState(), Menu::State::Waiting);
}

TEST_F(MenuTest, PressThatLeavesTheItemAndEndsElsewhereFiresNothing) {
    harness_.touchBegan(0, {60, 100});
    // The item ends at y 120, so this move leaves it and clears the selection. The later release
    // then has nothing to fire.
    harness_.touchMoved(0, {60, 150});
    EXPECT_FALSE(left_->isSelected());
    EXPECT_EQ(menu_->getSelectedItem(), nullptr);
    harness_.touchEnded(0, {60, 200});
    EXPECT_TRUE(fired_.empty());
    EXPECT_EQ(menu_->getState(), Menu::State::Waiting);
}

TEST_F(MenuTest, MovingOntoAnotherItemSelectsThatOneInstead) {
    harness_.touchBegan(0, {60, 100});
    // Inside `right_`, which covers x 140..180. The selection follows the finger, so the release
    // fires this item and not the one first pressed.
    harness_.touchMoved(0, {160, 100});
    EXPECT_FALSE(left_->isSelected());
    EXPECT_TRUE(right_->isSelected());
    harness_.touchEnded(0, {160, 100});
    ASSERT_EQ(fired_.size(), 1u);
    EXPECT_EQ(fired_[0], right_);
}

TEST_F(MenuTest, CancelUnselectsWithoutFiring) {
    harness_.touchBegan(0, {60, 100});
    // Cancelled on the item itself, where a normal release would have fired it.
    harness_.touchCancelled(0, {60, 100});
    EXPECT_FALSE(left_->isSelected());
    EXPECT_TRUE(fired_.empty());
    EXPECT_EQ(menu_->getState(), Menu::State::Waiting);
    // The menu takes the next finger again.
    harness_.tap({60, 100});
    EXPECT_EQ(fired_.size(), 1u);
}

// An item drawn over `left_` that cannot take the touch lets it through to `left_`.
TEST_F(MenuTest, DisabledOrHiddenItemsAreSkipped) {
    struct Case {
        std::string what;
        bool enabled, visible;
    };
    // Each case switches off one property only, so that either alone must be enough to skip the
    // item.
    for (const Case& c : {Case{"disabled", false, true}, Case{"hidden", true, false}}) {
        SCOPED_TRACE(c.what);
        fired_.clear();
        MenuItemImage* over = makeItem(3, {60, 100});
        // Added after `left_` at the same place, so it lies on top and would get the tap if it
        // could.
        menu_->addChild(over);
        over->setEnabled(c.enabled);
        over->setVisible(c.visible);
        harness_.tap({60, 100});
        ASSERT_EQ(fired_.size(), 1u);
        EXPECT_EQ(fired_[0], left_);
        if (!c.enabled) {
            EXPECT_TRUE(over->getDisabledImage()->isVisible());
        }
        // Taken out again so that the next case has a single item over `left_`.
        over->removeFromParent();
    }
}

TEST_F(MenuTest, DisabledItemActivatedDirectlyDoesNotFire) {
    left_->setEnabled(false);
    // Bypasses the menu's search for an item under the finger, so the item itself has to check
    // that it is enabled.
    left_->activate();
    EXPECT_TRUE(fired_.empty());
}

TEST_F(MenuTest, HiddenOrSwitchedOffMenuTakesNoTouch) {
    // The first tap meets a menu that is hidden but enabled, the second one that is visible but
    // disabled. Both land on `left_`, so either state alone must stop the touch.
    menu_->setVisible(false);
    harness_.tap({60, 100});
    menu_->setVisible(true);
    menu_->setEnabled(false);
    harness_.tap({60, 100});
    EXPECT_TRUE(fired_.empty());
}

TEST_F(MenuTest, SwallowsTouchesOnItemsAndPassesTheRest) {
    int behind = 0;
    auto* listener = engine::input::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&behind](engine::input::Touch*) {
        ++behind;
        return true;
    };
    auto& dispatcher = engine::scene::Director::getInstance().getEventDispatcher();
    // At this priority the listener is asked after the menu, so it counts only the touches the
    // menu lets through.
    dispatcher.addEventListenerWithFixedPriority(listener, 1);

    // Ends at y 105, still inside the item, so the press fires as well as being swallowed.
    harness_.drag({60, 100}, {60, 105}, 3);
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(fired_.size(), 1u);

    // No item lies here, so the menu must leave the touch to the listener.
    harness_.tap({250, 200});
    EXPECT_EQ(behind, 1);
    // The listener's callback refers to the local `behind`, so it must be gone before the test
    // returns.
    dispatcher.removeEventListener(listener);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    left_->setCallback([this](Ref* sender) {
        fired_.push_back(sender);
        // Runs while the menu is still handling the release, so the menu has to get through being
        // removed in the middle of its own handler.
        menu_->removeFromParent();
    });
    harness_.tap({60, 100});
    EXPECT_EQ(fired_.size(), 1u);
    // Lands where the item was; the count stays at one because the menu has left the scene.
    harness_.tap({60, 100});
    EXPECT_EQ(fired_.size(), 1u);
}

// A subclass that claims every touch and chains to the base still gets the base's selection.
class ClaimingMenu : public Menu {
  public:
    static ClaimingMenu* create(MenuItemImage* item) {
        auto* menu = new ClaimingMenu();
        return engine::core::autoreleasedOrNull(menu, menu->initWithItems({item}));
    }
    // The base runs first to select the item under the finger. Its answer is dropped and the touch
    // claimed even where no item lies.
    bool onTouchBegan(engine::input::Touch* touch) override {
        Menu::onTouchBegan(touch);
        ++began;
        return true;
    }
    int began = 0;
};

TEST_F(MenuTest, SubclassChainsToTheBaseHandlers) {
    // The fixture's menu has `left_` at the same place as the new item and could take the tap
    // instead.
    menu_->removeFromParent();
    MenuItemImage* item = makeItem(4, {60, 100});
    auto* menu = ClaimingMenu::create(item);
    scene_->addChild(menu);
    // Misses the item: the subclass counts the touch, but nothing is selected and nothing fires.
    // The second tap brings the count to two and fires the item once.
    harness_.tap({250, 200});
    harness_.tap({60, 100});
    EXPECT_EQ(menu->began, 2);
    ASSERT_EQ(fired_.size(), 1u);
    EXPECT_EQ(fired_[0], item);
}

}  // namespace
