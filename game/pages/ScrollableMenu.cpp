// Laying the items out, clipping them to the visible area and following the finger.
#include "game/pages/ScrollableMenu.h"

#include <cmath>
#include <utility>

#include "engine/actions/ActionEase.h"
#include "engine/actions/MoveTo.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace game {
namespace {

// The owner's slide of the whole menu, told apart from the bounces.
constexpr int kSlideTag = 5501;
constexpr float kSlideEaseRate = 2.f;
// A slide stopped by a tap goes on to its end in this time.
constexpr float kSlideOnSeconds = 0.5f;

}  // namespace

using engine::core::Vec2;

ScrollableMenu* ScrollableMenu::create(const std::vector<engine::ui::MenuItem*>& items) {
    auto* menu = new ScrollableMenu();
    return engine::core::autoreleasedOrNull(menu, menu->initWithItems(items));
}

ScrollableMenu::~ScrollableMenu() = default;

void ScrollableMenu::alignVertically() {
    vertical = true;
    setAnchorPoint({0.f, 0.f});
    size = {};
    dragThreshold =
        kDragThresholdShare * engine::scene::Director::getInstance().getWinSize().height;
    // From the last item up, so the first one ends at the top.
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const engine::core::Size box = (*it)->getBoundingBox().size;
        itemSpacing = kSpacingFactor * box.height;
        (*it)->setPosition(0.f, size.height);
        size = {box.width, size.height + itemSpacing};
    }
}

void ScrollableMenu::alignHorizontally() {
    vertical = false;
    setAnchorPoint({0.f, 0.f});
    size = {};
    dragThreshold = kDragThresholdShare * engine::scene::Director::getInstance().getWinSize().width;
    for (engine::scene::Node* child : getChildren()) {
        const engine::core::Size box = child->getBoundingBox().size;
        itemSpacing = kSpacingFactor * box.width;
        child->setPosition(size.width + itemSpacing / 2.f, 0.f);
        size = {size.width + itemSpacing, box.height};
    }
}

void ScrollableMenu::setStartPosition(float x, float y) {
    const Vec2 before = getPosition();
    scissorRect = {before.x, before.y - size.height / 2.f, size.width, size.height};
    startPosition = {x, y};
    setPosition(startPosition);
}

void ScrollableMenu::setScale(float scale) {
    size = {size.width * scale, size.height * scale};
    Menu::setScale(scale);
}

void ScrollableMenu::visit(engine::render::Renderer& renderer,
                           const engine::core::Mat4& parentTransform, std::uint32_t flags) {
    if (!isVisible()) return;
    renderer.beginScissor(scissorRect);
    Menu::visit(renderer, parentTransform, flags);
    renderer.endScissor();
}

void ScrollableMenu::slideTo(const Vec2& target, float seconds) {
    stopActionByTag(kSlideTag);
    stoppedSlide.reset();
    slideTarget = target;
    auto* slide =
        engine::actions::ActionEase::create(engine::actions::MoveTo::create(seconds, target),
                                            engine::actions::EaseCurve::inOut(kSlideEaseRate));
    slide->setTag(kSlideTag);
    runAction(slide);
}

bool ScrollableMenu::isSliding() const {
    return getActionByTag(kSlideTag) != nullptr;
}

bool ScrollableMenu::onTouchBegan(engine::input::Touch* touch) {
    if (activeTouch || !isEnabled() || !scissorRect.containsPoint(touch->getLocation()))
        return false;
    isTap = true;
    // The finger takes the strip from a slide that would otherwise drag it away under it.
    if (Scrollable && isSliding()) {
        stopActionByTag(kSlideTag);
        stoppedSlide = slideTarget;
    }
    menuStartPosition = getPosition();
    touchStartLocation = touch->getLocation();
    activeTouch = touch;
    // Claimed whether or not an item is under the finger: the strip itself scrolls.
    Menu::onTouchBegan(touch);
    return true;
}

void ScrollableMenu::onTouchMoved(engine::input::Touch* touch) {
    if (touch != activeTouch) return;
    const Vec2 at = touch->getLocation();
    if (std::abs(at.x - touchStartLocation.x) <= dragThreshold &&
        std::abs(at.y - touchStartLocation.y) <= dragThreshold)
        return;
    isTap = false;
    if (!Scrollable) return;
    // One to one with the finger along the axis; the item first touched stays selected.
    const Vec2 now = getPosition();
    if (vertical)
        setPosition(now.x, at.y + menuStartPosition.y - touchStartLocation.y);
    else
        setPosition(at.x + menuStartPosition.x - touchStartLocation.x, now.y);
}

void ScrollableMenu::onTouchEnded(engine::input::Touch* touch) {
    if (touch != activeTouch) return;
    activeTouch = nullptr;
    if (Scrollable) settle(false);
    // Activates the item first touched, after a drag too: its callback reads isTap.
    Menu::onTouchEnded(touch);
}

void ScrollableMenu::onTouchCancelled(engine::input::Touch* touch) {
    if (touch != activeTouch) return;
    activeTouch = nullptr;
    if (Scrollable) settle(true);
    Menu::onTouchCancelled(touch);
}

void ScrollableMenu::settle(bool cancelled) {
    const std::optional<Vec2> stopped = std::exchange(stoppedSlide, std::nullopt);
    if (stopped && isTap)
        slideTo(*stopped, kSlideOnSeconds);
    else
        bounceIntoRange(cancelled);
}

void ScrollableMenu::bounceTo(const Vec2& target) {
    runAction(
        engine::actions::ActionEase::create(engine::actions::MoveTo::create(kBounceSeconds, target),
                                            engine::actions::EaseCurve::bounceInOut()));
}

void ScrollableMenu::bounceIntoRange(bool cancelled) {
    const Vec2 p = getPosition();
    if (vertical) {
        if (p.y < startPosition.y) bounceTo(startPosition);
        if (p.y > scissorRect.getMinY() + itemSpacing)
            bounceTo({p.x, scissorRect.getMinY() + itemSpacing});
        return;
    }
    if (cancelled) {
        if (p.x < startPosition.x) bounceTo(startPosition);
        if (p.x > scissorRect.getMinX() + itemSpacing)
            bounceTo({scissorRect.getMinX() + itemSpacing, p.y});
        return;
    }
    if (p.x + size.width < scissorRect.getMaxX())
        bounceTo({scissorRect.getMaxX() - size.width, startPosition.y});
    if (p.x > scissorRect.getMinX()) bounceTo({scissorRect.getMinX() + itemSpacing / 2.f, p.y});
}

}  // namespace game
