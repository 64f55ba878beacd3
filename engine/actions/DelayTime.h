// Waits: a step of a sequence that changes nothing.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine::actions {

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);

    void update(double) override {}
    DelayTime* clone() const override;
    DelayTime* reverse() const override;

  private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace engine::actions
