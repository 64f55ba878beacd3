// Calls a function with the node that runs the action, as the sender.
#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine::actions {

class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(std::function<void(scene::Node*)> function);

    CallFuncN* clone() const override;
    // Its own reverse, like a plain callback.
    CallFuncN* reverse() const override;

  protected:
    void execute() override;

  private:
    explicit CallFuncN(std::function<void(scene::Node*)> function)
        : function_(std::move(function)) {}

    std::function<void(scene::Node*)> function_;
};

}  // namespace engine::actions
