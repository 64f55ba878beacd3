// Runs actions together, all starting at once. Its length is the longest of theirs; a shorter
// one ends early and stays at its end. Null parts are left out. Progress outside 0..1 is held
// at the ends.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Parts.h"

namespace engine::actions {

class Spawn : public ActionInterval {
  public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(scene::Node* target) override;
    void update(double t) override;
    void stop() override;
    Spawn* clone() const override;
    // Every part reversed, a shorter one delayed so that it still ends where the reversed
    // spawn ends (it began with the original); null if a part has no reverse.
    Spawn* reverse() const override;

  private:
    Spawn(Parts parts, double duration) : ActionInterval(duration), parts_(std::move(parts)) {}

    Parts parts_;
};

}  // namespace engine::actions
