/*
 * Runs per-frame callbacks and timers from two vectors, the updates sorted by priority and the
 * timers in the order they were added. update() walks the updates first, then the timers, skipping
 * entries flagged as removed or whose target is in the paused set. Pausing is kept per target, so
 * it covers the target's timers and its update together. Removal sets a flag; compact() erases
 * flagged entries, at once outside update() and otherwise at its end.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine::core {

namespace {
constexpr double kSlack = 1e-6;
}

Scheduler::Timer* Scheduler::findTimer(const void* target, const std::string& key) {
    // Skipping removed entries lets a callback schedule a key again in the same update() that
    // removed it.
    for (Timer& t : timers_)
        if (!t.removed && t.target == target && t.key == key) return &t;
    return nullptr;
}

const Scheduler::Timer* Scheduler::findTimer(const void* target, const std::string& key) const {
    return const_cast<Scheduler*>(this)->findTimer(target, key);
}

void Scheduler::setPaused(const void* target, bool paused) {
    if (paused)
        paused_.insert(target);
    else
        paused_.erase(target);
}

void Scheduler::schedule(const void* target, const std::string& key, Callback callback,
                         float interval, unsigned repeat, float delay, bool paused) {
    if (Timer* existing = findTimer(target, key)) {
        existing->callback = std::move(callback);
        existing->interval = interval;
        // timesFired is kept, so calls already made count: after 3 calls, a new repeat of 5 leaves
        // 3 more, 6 in all. The delay and paused arguments have no effect here.
        existing->repeat = repeat;
        existing->once = false;
        return;
    }
    if (paused) setPaused(target, true);
    timers_.push_back(Timer{target, key, std::move(callback), interval, repeat, delay});
}

void Scheduler::scheduleOnce(const void* target, const std::string& key, Callback callback,
                             float delay, bool paused) {
    // A repeating timer under this key blocks the one-shot too.
    if (findTimer(target, key)) return;
    if (paused) setPaused(target, true);
    // The delay is stored as the interval, so update() finds it due after exactly that time.
    Timer t{target, key, std::move(callback), delay, 0, 0.f};
    t.once = true;
    timers_.push_back(std::move(t));
}

void Scheduler::scheduleUpdate(const void* target, int priority, Callback callback, bool paused) {
    for (Update& u : updates_)
        if (!u.removed && u.target == target) {
            u.callback = std::move(callback);
            return;
        }
    if (paused) setPaused(target, true);
    // upper_bound lands after entries of equal priority, which keeps ties in scheduling order.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const Update& u) { return p < u.priority; });
    updates_.insert(pos, Update{target, priority, std::move(callback)});
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    if (Timer* t = findTimer(target, key)) t->removed = true;
    compact();
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (Update& u : updates_)
        if (u.target == target) u.removed = true;
    compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (Timer& t : timers_)
        if (t.target == target) t.removed = true;
    unscheduleUpdate(target);
    // Without this a later node at the same address would start out paused.
    paused_.erase(target);
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return findTimer(target, key) != nullptr;
}

void Scheduler::pauseTarget(const void* target) {
    setPaused(target, true);
}
void Scheduler::resumeTarget(const void* target) {
    setPaused(target, false);
}
bool Scheduler::isTargetPaused(const void* target) const {
    return paused_.count(target) != 0;
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Entries added by a callback wait for the next frame: only those present now run.
    for (std::size_t i = 0, n = updates_.size(); i < n; ++i) {
        if (updates_[i].removed || isTargetPaused(updates_[i].target)) continue;
        Callback cb = updates_[i].callback;  // the entry may move if a callback schedules
        cb(dt);
    }
    for (std::size_t i = 0, n = timers_.size(); i < n; ++i) {
        if (timers_[i].removed || isTargetPaused(timers_[i].target)) continue;
        Timer& t = timers_[i];
        t.elapsed += dt;
        // The delay counts towards the first call only: interval 1 and delay 2 fire at 3 s, then
        // every 1 s.
        double due = t.interval + (t.timesFired == 0 ? t.delay : 0.f);
        if (t.elapsed + kSlack < due) continue;
        auto elapsed = static_cast<float>(t.elapsed);
        // Time beyond the due point carries over, but at most one interval of it. With interval
        // 0.5 and a frame of 2 s, 1.5 is left and cut to 0.5, so the next frame fires once more
        // instead of a burst. The lower bound absorbs a call made early by the slack.
        t.elapsed = t.interval > 0.f ? std::clamp(t.elapsed - due, 0.0, double(t.interval)) : 0.0;
        ++t.timesFired;
        // The first call is not a repeat: with repeat 2 the third call is the last, as 3 > 2.
        bool last = t.once || (t.repeat != kRepeatForever && t.timesFired > t.repeat);
        // Flagged before the callback runs, so the callback can schedule the same key anew.
        if (last) t.removed = true;
        // The callback may grow timers_ and leave t dangling, so it runs from a copy and t is not
        // touched afterwards.
        Callback cb = t.callback;
        cb(elapsed);
    }
    updating_ = false;
    compact();
}

void Scheduler::compact() {
    // Erasing now would shift entries under the index loops of update(), which calls this again
    // when done.
    if (updating_) return;
    std::erase_if(timers_, [](const Timer& t) { return t.removed; });
    std::erase_if(updates_, [](const Update& u) { return u.removed; });
}

}  // namespace engine::core
