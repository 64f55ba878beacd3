// The callback step that is told its node.
#include "engine/actions/CallFuncN.h"

namespace engine::actions {

CallFuncN* CallFuncN::create(std::function<void(scene::Node*)> function) {
    return core::autoreleasedOrNull(new CallFuncN(std::move(function)), true);
}

void CallFuncN::execute() {
    if (function_) function_(target_);
}

CallFuncN* CallFuncN::clone() const {
    return create(function_);
}

CallFuncN* CallFuncN::reverse() const {
    return clone();
}

}  // namespace engine::actions
