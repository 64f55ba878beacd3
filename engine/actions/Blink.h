// Blinks a node `blinks` times over a duration by switching its visibility: each blink hides
// the node for the first half of its slice and shows it for the second, so a blink with at
// least one blink leaves the node visible, and a zero-length one shows it at once. With no
// blinks the node stays hidden for the whole duration and afterwards. The visibility the node
// had before is not brought back.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine::actions {

class Blink : public ActionInterval {
  public:
    static Blink* create(float duration, int blinks);

    void update(double t) override;
    Blink* clone() const override;
    // A blink looks the same backwards in the way the game uses it; the copy is its reverse.
    Blink* reverse() const override;

  private:
    Blink(float duration, int blinks)
        : ActionInterval(duration), blinks_(blinks > 0 ? blinks : 0) {}

    int blinks_;
};

}  // namespace engine::actions
