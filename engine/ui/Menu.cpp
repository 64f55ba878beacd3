// Menu: touch tracking over its item children.
#include "engine/ui/Menu.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/ui/ShownOnScreen.h"

namespace engine::ui {

Menu* Menu::create() {
    return createWithItems({});
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    return core::autoreleasedOrNull(menu, menu->initWithItems(items));
}

// Out of line: the listener's type is only complete here.
Menu::~Menu() = default;

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    for (MenuItem* item : items)
        if (item) addChild(item);
    listener_ = input::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](input::Touch* t) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](input::Touch* t) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](input::Touch* t) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](input::Touch* t) { onTouchCancelled(t); };
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    // Registered on entering rather than at creation, so that a menu whose listeners were
    // removed for its node gets them back when it is shown again.
    if (!listener_->isRegistered())
        scene::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener_, this);
}

void Menu::onExit() {
    // A finger still down when the menu leaves never comes back to it.
    stopTracking();
    Layer::onExit();
}

bool Menu::onTouchBegan(input::Touch* touch) {
    if (state_ != State::Waiting || !enabled_ || !isShownOnScreen(this)) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    state_ = State::TrackingTouch;
    trackedTouch_ = touch;
    select(item);
    return true;
}

void Menu::onTouchMoved(input::Touch* touch) {
    if (state_ != State::TrackingTouch || touch != trackedTouch_) return;
    MenuItem* item = itemForTouch(touch);
    if (item != selectedItem_.get()) select(item);
}

void Menu::onTouchEnded(input::Touch* touch) {
    if (state_ != State::TrackingTouch || touch != trackedTouch_) return;
    core::RefPtr<MenuItem> item = selectedItem_;
    core::RefPtr<Menu> keep(this);
    stopTracking();
    if (item) item->activate();
}

void Menu::onTouchCancelled(input::Touch* touch) {
    if (state_ != State::TrackingTouch || touch != trackedTouch_) return;
    stopTracking();
}

MenuItem* Menu::itemForTouch(input::Touch* touch) {
    // In drawing order, so the last one drawn is the one on top, even before the next frame
    // sorts children added or reordered meanwhile.
    sortAllChildren();
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->rect().containsPoint(item->convertToNodeSpace(touch->getLocation()))) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (item) item->selected();
}

void Menu::stopTracking() {
    select(nullptr);
    state_ = State::Waiting;
    trackedTouch_ = nullptr;
}

}  // namespace engine::ui
