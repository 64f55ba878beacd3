// The instant grid removal.
#include "engine/actions/RemoveGrid.h"

#include "engine/scene/Node.h"

namespace engine::actions {

// Sets the node's grid to null in one step; there is no state, so a clone is simply a new action.
RemoveGrid* RemoveGrid::create() {
    return core::autoreleasedOrNull(new RemoveGrid(), true);
}

RemoveGrid* RemoveGrid::clone() const {
    return create();
}

void RemoveGrid::execute() {
    target_->setGrid(nullptr);
}

}  // namespace engine::actions
