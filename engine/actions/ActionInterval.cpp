// Elapsed time and progress for every timed action.
#include "engine/actions/ActionInterval.h"

#include "engine/actions/Progress.h"

namespace engine::actions {

// Turns frame times into progress for update(); each start resets the clock, so a repeat can run
// the same object again.
void ActionInterval::startWithTarget(scene::Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
    firstStep_ = true;
    done_ = false;
}

void ActionInterval::step(float dt) {
    // Three steps of 0.25 leave elapsed_ at 0, 0.25, then 0.5.
    if (firstStep_)
        firstStep_ = false;
    else
        elapsed_ += dt;
    double t = progressOf(elapsed_, duration_);
    done_ = t >= 1.0;
    update(t);
}

}  // namespace engine::actions
