// The instant placement.
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace engine::actions {

// Writes the stored position to the node in a single step; a clone carries the same position.
Place* Place::create(const core::Vec2& position) {
    return core::autoreleasedOrNull(new Place(position), true);
}

void Place::execute() {
    target_->setPosition(position_);
}

Place* Place::clone() const {
    return create(position_);
}

}  // namespace engine::actions
