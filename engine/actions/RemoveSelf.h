// Removes the node from its parent, by default with cleanup (its actions and timers stop):
// the last step of a chain for things that go away when they are done. The action manager
// keeps the node alive until the step that removed it has ended.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine::actions {

class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override;

  protected:
    void execute() override;

  private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}

    bool cleanup_;
};

}  // namespace engine::actions
