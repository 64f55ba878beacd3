// Absolute scale on both axes.
#include "engine/actions/ScaleTo.h"

#include "engine/actions/Progress.h"
#include "engine/scene/Node.h"

namespace engine::actions {

// Reads the node's scale when a run starts and moves both axes from there to the fixed end scale
// with the same progress.
ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return core::autoreleasedOrNull(new ScaleTo(duration, sx, sy), true);
}

void ScaleTo::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    // Read on each start, so a second run begins from whatever scale the node has then.
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(double t) {
    target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleTo* ScaleTo::clone() const {
    return create(getDuration(), endX_, endY_);
}

}  // namespace engine::actions
