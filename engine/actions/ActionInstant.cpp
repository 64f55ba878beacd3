// Firing an instant action exactly once per start.
#include "engine/actions/ActionInstant.h"

namespace engine::actions {

void ActionInstant::startWithTarget(scene::Node* target) {
    FiniteTimeAction::startWithTarget(target);
    fired_ = false;
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0);
}

void ActionInstant::update(double) {
    if (fired_ || !target_) return;
    fired_ = true;
    execute();
}

}  // namespace engine::actions
