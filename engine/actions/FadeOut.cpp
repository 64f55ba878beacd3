// The fixed-end fade and its opposite.
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace engine::actions {

FadeOut* FadeOut::create(float duration) {
    return core::autoreleasedOrNull(new FadeOut(duration), true);
}

FadeOut* FadeOut::clone() const {
    return create(getDuration());
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(getDuration());
}

}  // namespace engine::actions
