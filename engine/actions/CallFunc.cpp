// The plain callback step.
#include "engine/actions/CallFunc.h"

namespace engine::actions {

// Runs a stored function as an action step; cloning and reversing both copy that function.
CallFunc* CallFunc::create(std::function<void()> function) {
    return core::autoreleasedOrNull(new CallFunc(std::move(function)), true);
}

void CallFunc::execute() {
    // Calling an empty std::function would throw std::bad_function_call.
    if (function_) function_();
}

CallFunc* CallFunc::clone() const {
    return create(function_);
}

CallFunc* CallFunc::reverse() const {
    return clone();
}

}  // namespace engine::actions
