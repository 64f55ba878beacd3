// The instant visibility flip.
#include "engine/actions/ToggleVisibility.h"

#include "engine/scene/Node.h"

namespace engine::actions {

ToggleVisibility* ToggleVisibility::create() {
    return core::autoreleasedOrNull(new ToggleVisibility(), true);
}

void ToggleVisibility::execute() {
    // The new flag depends on the node's state at this moment, not at creation: two runs on a
    // visible node give hidden, then visible.
    target_->setVisible(!target_->isVisible());
}

ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}

ToggleVisibility* ToggleVisibility::reverse() const {
    return create();
}

}  // namespace engine::actions
