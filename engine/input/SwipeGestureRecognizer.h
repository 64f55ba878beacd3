// Recognises quick horizontal swipes (the catalogue's banner carousel) and reports their
// direction, without taking the touches away from anyone.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine::input {

class EventListenerTouchOneByOne;
class Touch;

// Add it to the node whose touches it should watch, above that node's other children: it sees
// every touch that reaches it, but never swallows, never cancels and leaves each touch to the
// listeners behind it as if it were not there.
class SwipeGestureRecognizer : public scene::Node {
  public:
    enum class Direction { Left, Right };

    static constexpr float kDefaultMinDistance = 60.f;   // points
    static constexpr float kDefaultMaxDuration = 0.35f;  // seconds

    static SwipeGestureRecognizer* create();
    ~SwipeGestureRecognizer() override;

    // Called once per touch, as soon as the finger has gone far enough fast enough.
    std::function<void(Direction)> didSwipe;

    // The horizontal distance from where the finger went down, and the longest time it may
    // take to get there.
    void setMinDistance(float points) { minDistance_ = points; }
    float getMinDistance() const { return minDistance_; }
    void setMaxDuration(float seconds) { maxDuration_ = seconds; }
    float getMaxDuration() const { return maxDuration_; }

  protected:
    SwipeGestureRecognizer() = default;
    bool init() override;

  private:
    void check(Touch* touch);
    void forget(const Touch* touch);

    core::RefPtr<EventListenerTouchOneByOne> listener_;
    // Touches that have already swiped, so that one stroke reports once.
    std::vector<const Touch*> done_;
    float minDistance_ = kDefaultMinDistance;
    float maxDuration_ = kDefaultMaxDuration;
};

}  // namespace engine::input
