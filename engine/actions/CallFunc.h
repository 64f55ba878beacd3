// Calls a function: the callback step of a chain. A bound argument is just a lambda,
//     CallFunc::create([] { playEffect("ding.mp3"); })
// The function is copied with the action, so whatever it captures lives as long as the action.
#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine::actions {

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> function);

    CallFunc* clone() const override;
    // A callback happens at the same moment of the reversed chain, so it is its own reverse.
    CallFunc* reverse() const override;

  protected:
    void execute() override;

  private:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}

    std::function<void()> function_;
};

}  // namespace engine::actions
