// Touches offered one at a time: a listener claims a touch by answering true on began, and then
// gets that touch's moved, ended and cancelled events. It may hold several touches at once.
// When it swallows, a touch it claims is hidden from every listener after it.
#pragma once

#include <functional>
#include <vector>

#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"

namespace engine::input {

class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();

    // A listener without onTouchBegan claims nothing.
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    // May change at any time, registered or not; it counts from the next event.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    bool hasClaimed(const Touch* touch) const;
    std::size_t getClaimedTouchCount() const { return claimed_.size(); }

  private:
    friend class EventDispatcher;

    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    void claim(Touch* touch);
    void unclaim(const Touch* touch);
    void unclaimAll() { claimed_.clear(); }

    bool swallow_ = false;
    // Owned by the dispatcher's table of active touches, which outlives every claim.
    std::vector<const Touch*> claimed_;
};

}  // namespace engine::input
