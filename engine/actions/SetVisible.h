// Shows or hides a node at once (its visible flag, not its opacity). Show and hide are each
// other's reverse.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine::actions {

class SetVisible : public ActionInstant {
  public:
    static SetVisible* show();
    static SetVisible* hide();

    bool isShowing() const { return visible_; }
    SetVisible* clone() const override;
    SetVisible* reverse() const override;

  protected:
    void execute() override;

  private:
    explicit SetVisible(bool visible) : visible_(visible) {}
    static SetVisible* create(bool visible);

    bool visible_;
};

}  // namespace engine::actions
