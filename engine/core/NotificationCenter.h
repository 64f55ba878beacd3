// Named broadcasts between parts of the game that do not know each other: going to the
// background, a message box asking drags to let go, a finished download. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::core {

class Ref;

// Posting calls every observer of the name at once, on the posting thread. Observers may be
// added and removed while a post runs; one removed during a post is not called later in it.
class NotificationCenter {
  public:
    using Callback = std::function<void(Ref* payload)>;

    // The game's one centre, created on first use. Tests may make their own.
    static NotificationCenter& getInstance();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // `target` identifies the observer for removal and is not retained. With a `sender`, only
    // posts whose payload is that object are delivered. The same target may observe a name
    // more than once; each registration is called.
    void addObserver(const void* target, Callback callback, const std::string& name,
                     const Ref* sender = nullptr);
    void removeObserver(const void* target, const std::string& name);
    void removeAllObservers(const void* target);
    // Observers in the order they were added. The payload is not retained.
    void postNotification(const std::string& name, Ref* payload = nullptr);

    std::size_t observerCount(const std::string& name) const;

  private:
    struct Observer {
        const void* target;
        Callback callback;
        std::string name;
        const Ref* sender;
        bool removed = false;
    };

    void removeIf(const std::function<bool(const Observer&)>& match);

    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace engine::core
