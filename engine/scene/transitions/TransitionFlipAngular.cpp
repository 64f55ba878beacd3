// The two halves of the diagonal flip: the old page turns to edge-on, the new page turns from
// edge-on to facing the player.
#include "engine/scene/transitions/TransitionFlipAngular.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"

namespace engine::scene::transitions {

TransitionFlipAngular* TransitionFlipAngular::create(float duration, Scene* inScene,
                                                     Orientation orientation) {
    auto* t = new TransitionFlipAngular();
    t->sign_ = orientation == Orientation::LeftOver ? 1.f : -1.f;
    return core::autoreleasedOrNull(t, t->initWithDuration(duration, inScene));
}

core::Mat4 TransitionFlipAngular::turn(float degrees) {
    core::Size win = Director::getInstance().getWinSize();
    float diagonal = std::atan2(win.height, win.width);
    // Turn the diagonal onto the x axis, turn about it, and turn it back.
    core::Mat4 rotation = core::Mat4::rotationZ(diagonal) *
                          core::Mat4::rotationX(core::degreesToRadians(degrees)) *
                          core::Mat4::rotationZ(-diagonal);
    // Depth becomes perspective (w = 1 - z / eye distance) and is then flattened, so nothing
    // is clipped against the near and far planes. The eye stands far enough back that no
    // corner comes near it.
    float eye = 2.f * std::max(win.width, win.height);
    core::Mat4 perspective;
    perspective.m[10] = 0.f;
    perspective.m[11] = -1.f / eye;
    return aboutCentre(perspective * rotation);
}

void TransitionFlipAngular::animate(float progress) {
    if (Scene* out = getOutScene())
        out->setAdditionalTransform(turn(sign_ * 90.f * firstHalf(progress)));
    getInScene()->setAdditionalTransform(turn(sign_ * (secondHalf(progress) - 1.f) * 90.f));
}

}  // namespace engine::scene::transitions
