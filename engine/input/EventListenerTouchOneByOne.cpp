// Claim bookkeeping of a one-at-a-time touch listener.
#include "engine/input/EventListenerTouchOneByOne.h"

#include <algorithm>

namespace engine::input {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return core::autoreleasedOrNull(new EventListenerTouchOneByOne(), true);
}

// Compares addresses, not slot numbers, so a new touch on a reused slot does not count as claimed.
bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(claimed_.begin(), claimed_.end(), touch) != claimed_.end();
}

void EventListenerTouchOneByOne::claim(Touch* touch) {
    // Keeps entries unique, so getClaimedTouchCount() counts a touch once.
    if (!hasClaimed(touch)) claimed_.push_back(touch);
}

void EventListenerTouchOneByOne::unclaim(const Touch* touch) {
    // Does nothing for an unclaimed touch, which lets endTouch() call it on every one-by-one
    // listener.
    std::erase(claimed_, touch);
}

}  // namespace engine::input
