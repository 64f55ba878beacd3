// Flips a node's visible flag at once; doing it again undoes it, so it is its own reverse.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine::actions {

class ToggleVisibility : public ActionInstant {
  public:
    static ToggleVisibility* create();

    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;

  protected:
    void execute() override;

  private:
    ToggleVisibility() = default;
};

}  // namespace engine::actions
