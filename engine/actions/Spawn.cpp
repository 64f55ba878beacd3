// Parallel parts on one clock.
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Parts.h"
#include "engine/actions/Progress.h"
#include "engine/actions/Sequence.h"

namespace engine::actions {

// Drives the parts from one shared time in seconds, each scaled to its own length. A running flag
// per part ties the methods together: starting sets it, an update clears it when the part reaches
// its end, and stopping ends only the parts that still carry it.
Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    Parts parts(actions);
    double longest = 0.0;
    for (std::size_t i = 0; i < parts.size(); ++i)
        longest = std::max(longest, parts[i].action->getDurationSeconds());
    return core::autoreleasedOrNull(new Spawn(std::move(parts), longest), true);
}

void Spawn::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        parts_[i].action->startWithTarget(target);
        parts_[i].running = true;
    }
}

void Spawn::update(double t) {
    double now = std::clamp(t, 0.0, 1.0) * getDurationSeconds();
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        Parts::Part& part = parts_[i];
        if (!part.running) continue;
        // With parts of 1 and 4 seconds, t = 0.25 gives now = 1: the short part gets 1.0 and is
        // stopped, the long one gets 0.25.
        double p = progressOf(now, part.action->getDurationSeconds());
        part.action->update(p);
        if (p >= 1.0) {
            part.action->stop();
            part.running = false;
        }
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].running) {
            parts_[i].action->stop();
            // Cleared so that a second stop, or a late update, passes the part by.
            parts_[i].running = false;
        }
    ActionInterval::stop();
}

Spawn* Spawn::clone() const {
    return create(parts_.clones());
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const FiniteTimeAction* p = parts_[i].action;
        FiniteTimeAction* r = p->reverse();
        if (!r) return nullptr;
        // For parts of 1 and 4 seconds the short one waits 3, so both end at 4 and the total
        // length is unchanged. The longest part has a wait of 0 and needs no wrapping sequence.
        double wait = getDurationSeconds() - p->getDurationSeconds();
        if (wait > 0.0) r = Sequence::create({DelayTime::create(static_cast<float>(wait)), r});
        reversed.push_back(r);
    }
    return create(reversed);
}

}  // namespace engine::actions
