// The per-node action lists and the frame step. Removal only marks entries while a frame is
// being stepped; the entries go, and their actions are released, once nothing iterates them.
// Releasing comes last everywhere because an action's destructor can end a node (a callback
// holding the last reference), which calls back into the manager.
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine::actions {

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Target* ActionManager::find(const scene::Node* node) const {
    auto it = index_.find(node);
    return it == index_.end() ? nullptr : it->second;
}

ActionManager::Target& ActionManager::obtain(const scene::Node* node) {
    if (Target* t = find(node)) return *t;
    // The node is stored as given to addAction; pauseTarget's const pointer is only ever
    // used as a key until an action arrives.
    targets_.push_back(std::make_unique<Target>(Target{const_cast<scene::Node*>(node), {}}));
    Target* t = targets_.back().get();
    index_.emplace(node, t);
    return *t;
}

void ActionManager::addAction(Action* action, scene::Node* target, bool paused) {
    if (!action || !target) return;
    action->retain();
    Target& t = obtain(target);
    t.node = target;
    if (paused) t.paused = true;
    t.entries.push_back(Entry{action, updating_ ? updateSerial_ : 0});
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& t : targets_) {
        if (t->dropped) continue;
        for (Entry& e : t->entries)
            if (!e.removed && e.action == action) {
                e.removed = true;
                sweepOrDefer(*t);
                return;
            }
    }
}

void ActionManager::removeActionByTag(int tag, const scene::Node* target) {
    Target* t = find(target);
    if (!t) return;
    for (Entry& e : t->entries)
        if (!e.removed && e.action->getTag() == tag) {
            e.removed = true;
            sweepOrDefer(*t);
            return;
        }
}

void ActionManager::removeAllActionsFromTarget(const scene::Node* target) {
    Target* t = find(target);
    if (!t) return;
    for (Entry& e : t->entries)
        e.removed = true;
    t->paused = false;
    sweepOrDefer(*t);
}

void ActionManager::removeAllActions() {
    for (auto& t : targets_) {
        for (Entry& e : t->entries)
            e.removed = true;
        t->paused = false;
    }
    if (updating_)
        needsSweep_ = true;
    else
        sweepAll();
}

Action* ActionManager::getActionByTag(int tag, const scene::Node* target) const {
    if (const Target* t = find(target))
        for (const Entry& e : t->entries)
            if (!e.removed && e.action->getTag() == tag) return e.action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const scene::Node* target) const {
    const Target* t = find(target);
    if (!t) return 0;
    return static_cast<std::size_t>(std::count_if(t->entries.begin(), t->entries.end(),
                                                  [](const Entry& e) { return !e.removed; }));
}

void ActionManager::pauseTarget(const scene::Node* target) {
    obtain(target).paused = true;
}

void ActionManager::resumeTarget(const scene::Node* target) {
    if (Target* t = find(target)) {
        t->paused = false;
        sweepOrDefer(*t);
    }
}

bool ActionManager::isTargetPaused(const scene::Node* target) const {
    const Target* t = find(target);
    return t && t->paused;
}

void ActionManager::update(float dt) {
    updating_ = true;
    ++updateSerial_;
    // Targets and entries may be appended while stepping (a callback runs a new action), so
    // walk by index and look the entry up again after each step.
    for (std::size_t ti = 0; ti < targets_.size(); ++ti) {
        Target& t = *targets_[ti];
        for (std::size_t i = 0; i < t.entries.size() && !t.paused; ++i) {
            if (t.entries[i].removed || t.entries[i].addedInUpdate == updateSerial_) continue;
            Action* action = t.entries[i].action;
            // The step may remove or release the node (a chain that ends by removing its own
            // node); hold it until the step is over. Its removal only marks the entries.
            core::RefPtr<scene::Node> keep(t.node);
            if (!t.entries[i].started) {
                t.entries[i].started = true;
                action->startWithTarget(t.node);
            }
            action->step(dt);
            Entry& e = t.entries[i];
            if (!e.removed && action->isDone()) {
                e.removed = true;
                e.started = false;
                action->stop();
            }
            if (e.removed) needsSweep_ = true;
        }
    }
    updating_ = false;
    if (needsSweep_) sweepAll();
}

void ActionManager::stopAndRelease(Entry& entry, std::vector<Action*>& dead) {
    if (entry.started) entry.action->stop();
    dead.push_back(entry.action);
}

void ActionManager::releaseAll(const std::vector<Action*>& dead) {
    for (Action* a : dead)
        a->release();
}

void ActionManager::sweepTarget(Target& target, std::vector<Action*>& dead) {
    auto keep = std::stable_partition(target.entries.begin(), target.entries.end(),
                                      [](const Entry& e) { return !e.removed; });
    for (auto it = keep; it != target.entries.end(); ++it)
        stopAndRelease(*it, dead);
    target.entries.erase(keep, target.entries.end());
    if (target.entries.empty() && !target.paused && !target.dropped) {
        target.dropped = true;
        index_.erase(target.node);
        needsSweep_ = true;
    }
}

void ActionManager::sweepOrDefer(Target& target) {
    if (updating_) {
        needsSweep_ = true;
        return;
    }
    std::vector<Action*> dead;
    sweepTarget(target, dead);
    releaseAll(dead);
}

void ActionManager::sweepAll() {
    std::vector<Action*> dead;
    for (auto& t : targets_)
        sweepTarget(*t, dead);
    std::erase_if(targets_, [](const std::unique_ptr<Target>& t) { return t->dropped; });
    needsSweep_ = false;
    releaseAll(dead);
}

}  // namespace engine::actions
