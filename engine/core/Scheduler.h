// Timers and per-frame updates, owned by a target (a node). A paused target's timers keep
// their progress and resume where they were; removing entries while the scheduler runs them
// is safe. Main thread only.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine::core {

class Scheduler {
  public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    // Calls `callback` every `interval` seconds (every frame when 0), first after `delay` +
    // `interval`, then `repeat` more times (kRepeatForever: until unscheduled). The callback
    // gets the seconds since its previous call. Scheduling an existing key replaces its
    // interval and callback but keeps its progress.
    void schedule(const void* target, const std::string& key, Callback callback, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0.f, bool paused = false);
    // One call after `delay`. A pending one-shot with the same key is left as it is: asking
    // again never postpones it.
    void scheduleOnce(const void* target, const std::string& key, Callback callback, float delay,
                      bool paused = false);
    // Every frame, lower priorities first, ties in scheduling order.
    void scheduleUpdate(const void* target, int priority, Callback callback, bool paused = false);

    void unschedule(const void* target, const std::string& key);
    void unscheduleUpdate(const void* target);
    void unscheduleAllForTarget(const void* target);
    bool isScheduled(const void* target, const std::string& key) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    void update(float dt);

  private:
    struct Timer {
        const void* target;
        std::string key;
        Callback callback;
        float interval;
        unsigned repeat;
        float delay;
        // Double, and compared with a little slack, so that 60 frames of 1/60 s make exactly
        // one second instead of falling a rounding error short.
        double elapsed = 0.0;
        unsigned timesFired = 0;
        bool once = false;
        bool removed = false;
    };
    struct Update {
        const void* target;
        int priority;
        Callback callback;
        bool removed = false;
    };

    Timer* findTimer(const void* target, const std::string& key);
    const Timer* findTimer(const void* target, const std::string& key) const;
    void setPaused(const void* target, bool paused);
    void compact();

    std::vector<Timer> timers_;
    std::vector<Update> updates_;
    std::unordered_set<const void*> paused_;
    bool updating_ = false;
};

}  // namespace engine::core
