// The fixed-end fade and its opposite.
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace engine::actions {

FadeIn* FadeIn::create(float duration) {
    return core::autoreleasedOrNull(new FadeIn(duration), true);
}

FadeIn* FadeIn::clone() const {
    return create(getDuration());
}

FadeTo* FadeIn::reverse() const {
    return FadeOut::create(getDuration());
}

}  // namespace engine::actions
