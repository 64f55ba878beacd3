// Swipe recognition from the start, current position and times of each touch.
#include "engine/input/SwipeGestureRecognizer.h"

#include <algorithm>
#include <cmath>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"

namespace engine::input {

SwipeGestureRecognizer* SwipeGestureRecognizer::create() {
    auto* recognizer = new SwipeGestureRecognizer();
    return core::autoreleasedOrNull(recognizer, recognizer->init());
}

// Out of line: the listener's type is only complete here.
SwipeGestureRecognizer::~SwipeGestureRecognizer() = default;

bool SwipeGestureRecognizer::init() {
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(false);
    // Claiming without swallowing brings the touch's moves here and leaves it to everyone else.
    listener_->onTouchBegan = [](Touch*) { return true; };
    listener_->onTouchMoved = [this](Touch* touch) { check(touch); };
    listener_->onTouchEnded = [this](Touch* touch) {
        check(touch);
        forget(touch);
    };
    listener_->onTouchCancelled = [this](Touch* touch) { forget(touch); };
    scene::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener_, this);
    return true;
}

void SwipeGestureRecognizer::check(Touch* touch) {
    if (std::find(done_.begin(), done_.end(), touch) != done_.end()) return;
    core::Vec2 travel = touch->getLocation() - touch->getStartLocation();
    double elapsed = touch->getTimestamp() - touch->getStartTimestamp();
    bool farEnough = std::abs(travel.x) >= minDistance_;
    bool mostlySideways = std::abs(travel.x) > std::abs(travel.y);
    if (!farEnough || !mostlySideways || elapsed > maxDuration_) return;
    done_.push_back(touch);
    if (didSwipe) didSwipe(travel.x < 0 ? Direction::Left : Direction::Right);
}

void SwipeGestureRecognizer::forget(const Touch* touch) {
    std::erase(done_, touch);
}

}  // namespace engine::input
