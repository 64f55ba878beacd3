// Runs actions one after another. Its length is the sum of theirs; each part starts (and reads
// the node's state) only when the one before has ended, in the same frame. Parts of length 0,
// instant or not, reach their end as soon as the sequence reaches them, and instant ones fire
// exactly once per run. Null parts are left out, so optional steps can be passed as they are.
// Progress outside 0..1 (from overshooting easings) is held at the ends; parts never run
// backwards.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Parts.h"

namespace engine::actions {

class Sequence : public ActionInterval {
  public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(scene::Node* target) override;
    void update(double t) override;
    void stop() override;
    Sequence* clone() const override;
    // The reversed parts in reverse order; null if a part has no reverse.
    Sequence* reverse() const override;

  private:
    Sequence(Parts parts, double duration) : ActionInterval(duration), parts_(std::move(parts)) {}

    Parts parts_;
    std::size_t current_ = 0;
    // When the current part starts, in seconds into the sequence.
    double currentStart_ = 0.0;
    bool currentStarted_ = false;
};

}  // namespace engine::actions
