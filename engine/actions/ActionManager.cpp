#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine::actions {

ActionManager::~ActionManager() {
    removeAllActions();
}

bool ActionManager::isPaused(const scene::Node* target) const {
    for (const TargetState& s : paused_)
        if (s.target == target) return s.paused;
    return false;
}

void ActionManager::addAction(Action* action, scene::Node* target, bool paused) {
    if (!action || !target) return;
    action->retain();
    if (paused) pauseTarget(target);
    entries_.push_back(Entry{action, target});
}

void ActionManager::removeAction(Action* action) {
    for (Entry& e : entries_)
        if (!e.removed && e.action == action) {
            e.removed = true;
            break;
        }
    compact();
}

void ActionManager::removeActionByTag(int tag, const scene::Node* target) {
    for (Entry& e : entries_)
        if (!e.removed && e.target == target && e.action->getTag() == tag) {
            e.removed = true;
            break;
        }
    compact();
}

void ActionManager::removeAllActionsFromTarget(const scene::Node* target) {
    for (Entry& e : entries_)
        if (e.target == target) e.removed = true;
    std::erase_if(paused_, [target](const TargetState& s) { return s.target == target; });
    compact();
}

void ActionManager::removeAllActions() {
    for (Entry& e : entries_)
        e.removed = true;
    compact();
}

Action* ActionManager::getActionByTag(int tag, const scene::Node* target) const {
    for (const Entry& e : entries_)
        if (!e.removed && e.target == target && e.action->getTag() == tag) return e.action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const scene::Node* target) const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [target](const Entry& e) { return !e.removed && e.target == target; });
}

void ActionManager::pauseTarget(const scene::Node* target) {
    for (TargetState& s : paused_)
        if (s.target == target) {
            s.paused = true;
            return;
        }
    paused_.push_back({target, true});
}

void ActionManager::resumeTarget(const scene::Node* target) {
    std::erase_if(paused_, [target](const TargetState& s) { return s.target == target; });
}

void ActionManager::update(float dt) {
    updating_ = true;
    for (std::size_t i = 0, n = entries_.size(); i < n; ++i) {
        if (entries_[i].removed || isPaused(entries_[i].target)) continue;
        Action* action = entries_[i].action;
        scene::Node* target = entries_[i].target;
        // The step may remove or release the target (a chain that ends by removing its own
        // node); hold it until the step is over.
        core::RefPtr<scene::Node> keep(target);
        core::RefPtr<Action> keepAction(action);
        if (!entries_[i].started) {
            entries_[i].started = true;
            action->startWithTarget(target);
        }
        action->step(dt);
        if (!entries_[i].removed && action->isDone()) {
            entries_[i].removed = true;
            entries_[i].stopped = true;
            action->stop();
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    if (updating_) return;
    auto it = std::stable_partition(entries_.begin(), entries_.end(),
                                    [](const Entry& e) { return !e.removed; });
    std::vector<Entry> dead(it, entries_.end());
    entries_.erase(it, entries_.end());
    for (Entry& e : dead) {
        if (e.started && !e.stopped) e.action->stop();
        e.action->release();
    }
}

}  // namespace engine::actions
