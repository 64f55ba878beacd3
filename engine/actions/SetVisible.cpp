// The instant show and hide.
#include "engine/actions/SetVisible.h"

#include "engine/scene/Node.h"

namespace engine::actions {

// Writes a stored flag to the node's visibility in one step; show and hide differ only in that
// flag.
SetVisible* SetVisible::create(bool visible) {
    return core::autoreleasedOrNull(new SetVisible(visible), true);
}

SetVisible* SetVisible::show() {
    return create(true);
}

SetVisible* SetVisible::hide() {
    return create(false);
}

void SetVisible::execute() {
    target_->setVisible(visible_);
}

SetVisible* SetVisible::clone() const {
    return create(visible_);
}

// Flips the stored flag, whatever the node's visibility was before the action ran.
SetVisible* SetVisible::reverse() const {
    return create(!visible_);
}

}  // namespace engine::actions
