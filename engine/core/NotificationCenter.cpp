// Observer lists and synchronous delivery of named notifications.
#include "engine/core/NotificationCenter.h"

#include <algorithm>

namespace engine::core {

NotificationCenter& NotificationCenter::getInstance() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* target, Callback callback, const std::string& name,
                                     const Ref* sender) {
    // Held by shared_ptr so that a post in progress can keep an observer, and its callback, alive
    // after it has been removed from the list.
    observers_.push_back(
        std::make_shared<Observer>(Observer{target, std::move(callback), name, sender}));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    // Drops every registration of this target under the name, whatever sender each was bound to.
    removeIf([&](const Observer& o) { return o.target == target && o.name == name; });
}

void NotificationCenter::removeAllObservers(const void* target) {
    removeIf([&](const Observer& o) { return o.target == target; });
}

void NotificationCenter::removeIf(const std::function<bool(const Observer&)>& match) {
    // A post in progress holds its own references; the flag tells it to skip them.
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
        if (!match(*o)) return false;
        o->removed = true;
        return true;
    });
}

void NotificationCenter::postNotification(const std::string& name, Ref* payload) {
    // Works from a copy because callbacks may change observers_ while it would be iterated. An
    // observer added during the post is not in the copy and first hears the next one.
    std::vector<std::shared_ptr<Observer>> receivers;
    for (const auto& o : observers_)
        if (o->name == name && (!o->sender || o->sender == payload)) receivers.push_back(o);
    for (const auto& o : receivers)
        if (!o->removed && o->callback) o->callback(payload);
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(std::count_if(observers_.begin(), observers_.end(),
                                                  [&](const auto& o) { return o->name == name; }));
}

}  // namespace engine::core
