// Plays a frame animation once on a sprite: frame k shows from k delays after the start, and
// the last frame stays when it ends; the picture the sprite had before is not brought back
// (chains that must reset it end with a one-frame animation). On a node that is not a sprite
// it does nothing but take its time.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"

namespace engine::scene {
class Sprite;
}

namespace engine::actions {

class Animate : public ActionInterval {
  public:
    static Animate* create(Animation* animation);

    void startWithTarget(scene::Node* target) override;
    void update(double t) override;
    void stop() override;
    Animate* clone() const override;
    // The frames played backwards.
    Animate* reverse() const override;

    Animation* getAnimation() const { return animation_; }

  private:
    explicit Animate(Animation* animation)
        : ActionInterval(animation->getDuration()), animation_(animation) {}

    core::RefPtr<Animation> animation_;
    scene::Sprite* sprite_ = nullptr;
    long long shown_ = -1;
};

}  // namespace engine::actions
