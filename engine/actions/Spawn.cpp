// Parallel parts on one clock.
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Parts.h"
#include "engine/actions/Progress.h"
#include "engine/actions/Sequence.h"

namespace engine::actions {

// Feeds one clock to all parts, each measured against its own length. running_ marks the parts
// still in progress: startWithTarget sets the marks, update clears one when its part reaches the
// end, and stop ends those that are left. A part that has finished is therefore neither updated
// nor stopped again.
Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    Parts parts = partsOf(actions);
    double longest = 0.0;
    for (const auto& p : parts)
        longest = std::max(longest, p->getDurationSeconds());
    return core::autoreleasedOrNull(new Spawn(std::move(parts), longest), true);
}

void Spawn::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        parts_[i]->startWithTarget(target);
        running_[i] = true;
    }
}

void Spawn::update(double t) {
    double now = std::clamp(t, 0.0, 1.0) * getDurationSeconds();
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (!running_[i]) continue;
        // With parts of 1 s and 4 s, t = 0.5 gives 2 s: progress is 1 for the short part and 0.5
        // for the long one. A part of length 0 gets 1 on the first update.
        double p = progressOf(now, parts_[i]->getDurationSeconds());
        parts_[i]->update(p);
        if (p >= 1.0) {
            parts_[i]->stop();
            running_[i] = false;
        }
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (running_[i]) {
            parts_[i]->stop();
            running_[i] = false;
        }
    ActionInterval::stop();
}

Spawn* Spawn::clone() const {
    return create(clonesOf(parts_));
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& p : parts_) {
        FiniteTimeAction* r = p->reverse();
        if (!r) return nullptr;
        double wait = getDurationSeconds() - p->getDurationSeconds();
        // With parts of 1 s and 4 s, the reversed short part waits 3 s first.
        if (wait > 0.0) r = Sequence::create({DelayTime::create(static_cast<float>(wait)), r});
        reversed.push_back(r);
    }
    return create(reversed);
}

}  // namespace engine::actions
