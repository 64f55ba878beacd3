// Picking the frame for the time into the animation.
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Progress.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"

namespace engine::actions {

// Turns progress into a frame index and touches the sprite only when that index changes; the start
// resolves the sprite and the stop forgets it.
Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    return core::autoreleasedOrNull(new Animate(animation), true);
}

void Animate::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<scene::Sprite*>(target);
    shown_ = -1;
}

void Animate::update(double t) {
    const auto& frames = animation_->getFrames();
    if (!sprite_ || frames.empty()) return;
    auto last = static_cast<long long>(frames.size()) - 1;
    // The last frame is the default at the end and for a zero delay, which must not reach the
    // division below.
    long long index = last;
    double delay = animation_->getDelayPerFrame();
    if (t < 1.0 && delay > 0.0) {
        // In seconds, so a frame landing on a switch time switches.
        double now = std::clamp(t, 0.0, 1.0) * getDurationSeconds();
        // With four frames and a delay of 0.25, 0.5 s gives index 2; the slack keeps a time
        // rounded just below 0.5 from giving 1.
        index = std::min(last, static_cast<long long>(std::floor((now + kTimeSlack) / delay)));
    }
    if (index == shown_) return;
    shown_ = index;
    sprite_->setSpriteFrame(frames[static_cast<std::size_t>(index)].get());
}

void Animate::stop() {
    sprite_ = nullptr;
    ActionInterval::stop();
}

Animate* Animate::clone() const {
    return create(animation_);
}

Animate* Animate::reverse() const {
    return create(animation_->reversed());
}

}  // namespace engine::actions
