// Splitting the sequence's time between its parts.
#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/actions/Parts.h"
#include "engine/actions/Progress.h"

namespace engine::actions {

// Keeps a cursor over the parts: which one is current, the second it starts at, and whether it has
// been started. Starting the sequence resets the cursor; each update turns progress into seconds
// and moves it forward, through several parts in one call if time has passed them. Stopping closes
// only the part still open.
Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    Parts parts(actions);
    double total = 0.0;
    for (std::size_t i = 0; i < parts.size(); ++i)
        total += parts[i].action->getDurationSeconds();
    return core::autoreleasedOrNull(new Sequence(std::move(parts), total), true);
}

void Sequence::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStart_ = 0.0;
    currentStarted_ = false;
}

void Sequence::update(double t) {
    double now = std::clamp(t, 0.0, 1.0) * getDurationSeconds();
    while (current_ < parts_.size()) {
        FiniteTimeAction* part = parts_[current_].action;
        if (!currentStarted_) {
            part->startWithTarget(target_);
            currentStarted_ = true;
        }
        double start = currentStart_;
        double length = part->getDurationSeconds();
        // With parts of 1 and 2 seconds, t = 0.5 gives now = 1.5: the first part is finished, and
        // the second is 0.5 seconds in, at progress 0.25.
        if (!reached(now, start + length)) {
            part->update(progressOf(now - start, length));
            return;
        }
        // A frame can jump past the end, so the part is put at its exact end before the next one
        // starts from there.
        part->update(1.0);
        part->stop();
        ++current_;
        currentStart_ = start + length;
        currentStarted_ = false;
    }
}

void Sequence::stop() {
    if (currentStarted_ && current_ < parts_.size()) parts_[current_].action->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

Sequence* Sequence::clone() const {
    return create(parts_.clones());
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (std::size_t i = parts_.size(); i-- > 0;) {
        FiniteTimeAction* r = parts_[i].action->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

}  // namespace engine::actions
