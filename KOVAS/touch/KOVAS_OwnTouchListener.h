// The one-by-one touch listener a tappable widget owns and answers itself: its four handlers
// call the owner's onTouchBegan/Moved/Ended/Cancelled. The owner keeps the listener and drops
// it from its destructor, so nothing reaches a half-destroyed widget through it.
#pragma once

#include "engine/core/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"

namespace kovas {

template <typename Owner>
engine::core::RefPtr<engine::input::EventListenerTouchOneByOne> createOwnTouchListener(
    Owner* owner) {
    using engine::input::Touch;
    engine::core::RefPtr<engine::input::EventListenerTouchOneByOne> listener(
        engine::input::EventListenerTouchOneByOne::create());
    // The owner holds the listener, so the handlers hold the owner by plain pointer.
    listener->onTouchBegan = [owner](Touch* t) { return owner->onTouchBegan(t); };
    listener->onTouchMoved = [owner](Touch* t) { owner->onTouchMoved(t); };
    listener->onTouchEnded = [owner](Touch* t) { owner->onTouchEnded(t); };
    listener->onTouchCancelled = [owner](Touch* t) { owner->onTouchCancelled(t); };
    return listener;
}

// Unregisters the listener and cuts its handlers; for the owner's destructor.
inline void releaseOwnTouchListener(engine::input::EventListenerTouchOneByOne* listener) {
    using engine::scene::Director;
    if (listener->isRegistered() && Director::hasInstance())
        Director::getInstance().getEventDispatcher().removeEventListener(listener);
    listener->onTouchBegan = nullptr;
    listener->onTouchMoved = nullptr;
    listener->onTouchEnded = nullptr;
    listener->onTouchCancelled = nullptr;
}

}  // namespace kovas
