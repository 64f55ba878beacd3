// The colour cover of the fade: rising over the old page, falling away from the new one.
#include "engine/scene/transitions/TransitionFade.h"

#include <cmath>

#include "engine/scene/LayerColor.h"

namespace engine::scene::transitions {

TransitionFade* TransitionFade::create(float duration, Scene* inScene, const core::Color3B& color) {
    auto* t = new TransitionFade();
    return core::autoreleasedOrNull(t, t->initWithColor(duration, inScene, color));
}

bool TransitionFade::initWithColor(float duration, Scene* inScene, const core::Color3B& color) {
    if (!initWithDuration(duration, inScene)) return false;
    cover_ = LayerColor::create({color.r, color.g, color.b, 255});
    if (!cover_) return false;
    cover_->setOpacity(0);
    addChild(cover_);
    return true;
}

void TransitionFade::animate(float progress) {
    float cover = progress < 0.5f ? firstHalf(progress) : 1.f - secondHalf(progress);
    cover_->setOpacity(static_cast<std::uint8_t>(std::lround(255.f * cover)));
}

}  // namespace engine::scene::transitions
