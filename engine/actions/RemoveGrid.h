// Takes a node's grid away at once, so it is drawn plainly again.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine::actions {

class RemoveGrid : public ActionInstant {
  public:
    static RemoveGrid* create();
    RemoveGrid* clone() const override;

  protected:
    void execute() override;

  private:
    RemoveGrid() = default;
};

}  // namespace engine::actions
