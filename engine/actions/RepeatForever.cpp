// Endless passes on an absolute clock; like every timed action, the first frame is time 0.
#include "engine/actions/RepeatForever.h"

#include "engine/actions/Progress.h"

namespace engine::actions {

// Keeps its own clock in step and turns it into progress of the inner action, which endPass
// finishes and restarts at each boundary. The inner action is started along with this one and
// stays started until stop. A null action gives null.
RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    return core::autoreleasedOrNull(new RepeatForever(action), true);
}

void RepeatForever::startWithTarget(scene::Node* target) {
    Action::startWithTarget(target);
    elapsed_ = passStart_ = 0.0;
    firstStep_ = true;
    inner_->startWithTarget(target);
    innerRunning_ = true;
}

void RepeatForever::endPass() {
    inner_->update(1.0);
    inner_->stop();
    inner_->startWithTarget(target_);
}

void RepeatForever::step(float dt) {
    if (firstStep_)
        firstStep_ = false;
    else
        elapsed_ += dt;
    double length = inner_->getDurationSeconds();
    // With a length of 0 passStart_ would not move and the loop below would never end.
    if (length <= 0.0) {
        endPass();
        return;
    }
    // With a 0.5 s action and elapsed_ at 1.2, two passes end by now and the third is shown at
    // progress 0.4.
    while (reached(elapsed_, passStart_ + length)) {
        endPass();
        passStart_ += length;
    }
    inner_->update(progressOf(elapsed_ - passStart_, length));
}

void RepeatForever::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    Action::stop();
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

}  // namespace engine::actions
