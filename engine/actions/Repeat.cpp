// Passes of the inner action, counted against absolute time.
#include "engine/actions/Repeat.h"

#include <algorithm>

#include "engine/actions/Progress.h"

namespace engine::actions {

// Turns progress into seconds and plays the inner action pass by pass, with pass_ and
// innerRunning_ carrying the place between updates. A run begins with startWithTarget, and stop
// ends a pass left half played. A null action gives null.
Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    return core::autoreleasedOrNull(new Repeat(action, times), true);
}

void Repeat::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    pass_ = 0;
    innerRunning_ = false;
}

void Repeat::update(double t) {
    double now = std::clamp(t, 0.0, 1.0) * getDurationSeconds();
    double length = inner_->getDurationSeconds();
    while (pass_ < times_) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        // Multiplying rather than summing keeps rounding errors from piling up: with a 0.5 s
        // action, pass_ = 3 starts at 1.5 s.
        double passStart = pass_ * length;
        if (!reached(now, passStart + length)) {
            inner_->update(progressOf(now - passStart, length));
            return;
        }
        inner_->update(1.0);
        inner_->stop();
        innerRunning_ = false;
        ++pass_;
    }
}

void Repeat::stop() {
    // Between passes and after the last one update has already stopped the inner action, so it is
    // not stopped twice.
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

}  // namespace engine::actions
