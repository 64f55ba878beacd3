// Work handed to the main thread from anywhere (HTTP completions, finished sounds, async
// texture loads). The director runs everything queued once per frame, in posting order.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine::core {

class MainThreadQueue {
  public:
    static MainThreadQueue& shared();

    // Thread-safe.
    void post(std::function<void()> fn);
    // Main thread: runs what was queued before the call; work posted while running waits for
    // the next frame, so a callback that re-posts itself cannot stall a frame.
    void runPending();
    bool empty() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine::core
