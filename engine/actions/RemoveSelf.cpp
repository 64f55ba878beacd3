// The instant removal from the parent.
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine::actions {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return core::autoreleasedOrNull(new RemoveSelf(cleanup), true);
}

void RemoveSelf::execute() {
    target_->removeFromParentAndCleanup(cleanup_);
}

RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}

}  // namespace engine::actions
