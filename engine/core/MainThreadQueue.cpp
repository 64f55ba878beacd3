#include "engine/core/MainThreadQueue.h"

namespace engine::core {

// Never destroyed: a sound decoder or the audio thread may still post while the program's
// statics are being torn down at exit, and a destroyed queue would take that post into freed
// memory.
MainThreadQueue& MainThreadQueue::shared() {
    static MainThreadQueue* const queue = new MainThreadQueue();
    return *queue;
}

void MainThreadQueue::post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(fn));
}

void MainThreadQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    for (auto& fn : batch)
        fn();
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace engine::core
