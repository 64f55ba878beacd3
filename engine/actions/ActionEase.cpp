// Passing bent progress to the wrapped action.
#include "engine/actions/ActionEase.h"

namespace engine::actions {

// Drives the wrapped action through update() with curved progress and never steps it, so the inner
// elapsed time stays unused and the base class alone keeps time.
ActionEase* ActionEase::create(ActionInterval* action, EaseCurve curve) {
    if (!action) return nullptr;
    return core::autoreleasedOrNull(new ActionEase(action, curve), true);
}

void ActionEase::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::update(double t) {
    inner_->update(curve_.apply(t));
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// Clones the inner action too, since sharing it would let two runs overwrite one target.
ActionEase* ActionEase::clone() const {
    return create(inner_->clone(), curve_);
}

ActionEase* ActionEase::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r, curve_.opposite()) : nullptr;
}

}  // namespace engine::actions
