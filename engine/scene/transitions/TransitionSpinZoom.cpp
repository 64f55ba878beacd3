// Spin and scale of the two pages of the spin-zoom.
#include "engine/scene/transitions/TransitionSpinZoom.h"

namespace engine::scene::transitions {

TransitionSpinZoom* TransitionSpinZoom::create(float duration, Scene* inScene) {
    auto* t = new TransitionSpinZoom();
    return core::autoreleasedOrNull(t, t->initWithDuration(duration, inScene));
}

core::Mat4 TransitionSpinZoom::spin(float degrees, float scale) {
    return aboutCentre(core::Mat4::rotationZ(core::degreesToRadians(degrees)) *
                       core::Mat4::scaling(scale, scale, 1.f));
}

void TransitionSpinZoom::animate(float progress) {
    float out = firstHalf(progress), in = secondHalf(progress);
    if (Scene* scene = getOutScene())
        scene->setAdditionalTransform(spin(360.f * kTurns * out, 1.f - out));
    // Keeps turning the same way and comes to rest upright.
    getInScene()->setAdditionalTransform(spin(360.f * kTurns * (in - 1.f), in));
}

}  // namespace engine::scene::transitions
