// Scales a node to (sx, sy) over a duration; 0 and negative scales (mirroring) are allowed.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine::actions {

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);

    void startWithTarget(scene::Node* target) override;
    void update(double t) override;
    ScaleTo* clone() const override;

  protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}

    float startX_ = 1.f, startY_ = 1.f;
    float endX_, endY_;
};

}  // namespace engine::actions
