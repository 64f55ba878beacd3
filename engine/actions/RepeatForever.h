// Runs an action again and again until stopped; it never ends by itself and counts as a
// running action all along. Pass boundaries are exact multiples of the action's length from
// the start, so passes do not drift however long it runs. An action of length 0 runs one pass
// per frame.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine::actions {

class RepeatForever : public Action {
  public:
    static RepeatForever* create(FiniteTimeAction* action);

    void startWithTarget(scene::Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return inner_; }

  private:
    explicit RepeatForever(FiniteTimeAction* action) : inner_(action) {}
    void endPass();

    core::RefPtr<FiniteTimeAction> inner_;
    double elapsed_ = 0.0;
    double passStart_ = 0.0;
    bool firstStep_ = true;
    bool innerRunning_ = false;
};

}  // namespace engine::actions
