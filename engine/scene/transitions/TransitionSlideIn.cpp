// Positions of the two pages of a slide-in.
#include "engine/scene/transitions/TransitionSlideIn.h"

#include "engine/scene/Director.h"

namespace engine::scene::transitions {

namespace {

core::Vec2 startOffset(TransitionSlideIn::Edge from) {
    core::Size win = Director::getInstance().getWinSize();
    switch (from) {
        case TransitionSlideIn::Edge::Left:
            return {-win.width, 0};
        case TransitionSlideIn::Edge::Right:
            return {win.width, 0};
        case TransitionSlideIn::Edge::Bottom:
            return {0, -win.height};
        case TransitionSlideIn::Edge::Top:
            return {0, win.height};
    }
    return {};
}

}  // namespace

TransitionSlideIn* TransitionSlideIn::create(float duration, Scene* inScene, Edge from) {
    auto* t = new TransitionSlideIn();
    t->offset_ = startOffset(from);
    return core::autoreleasedOrNull(t, t->initWithDuration(duration, inScene));
}

void TransitionSlideIn::animate(float progress) {
    // Scenes rest at the origin; the old one leaves by the distance the new one comes in.
    core::Vec2 travel = offset_ * (1.f - progress);
    getInScene()->setPosition(travel);
    if (Scene* out = getOutScene()) out->setPosition(travel - offset_);
}

}  // namespace engine::scene::transitions
