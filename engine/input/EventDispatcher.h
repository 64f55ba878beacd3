// Delivers touches and keys to listeners by priority, with claiming, swallowing and a global
// on/off switch. Owned by the director; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

namespace engine::scene {
class Node;
}

namespace engine::input {

// Order: fixed negative priorities ascending (-128 before -1), then scene-graph listeners
// topmost drawn first, then fixed positive priorities ascending; ties in order of registration.
// A claimed touch that its listener swallows goes no further. Listeners may be added and removed
// from inside callbacks: a removed one is not called again, an added one waits for the next
// event. The node a listener belongs to lives at least until its callback returns, so a tap
// that closes the panel holding the button finishes inside the button.
class EventDispatcher {
  public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    // Tied to `node`: ordered by the node's place in the drawing order, paused while the node
    // is off stage, removed when the node is destroyed. Only nodes of the running scene get
    // events.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, scene::Node* node);
    // A non-zero priority, lower first; negative ones come before every scene-graph listener,
    // positive ones after. Stays until its owner removes it. An `owner` node is kept alive
    // while the listener runs, as a scene-graph listener's node is.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority,
                                           scene::Node* owner = nullptr);
    void removeEventListener(EventListener* listener);
    // Moves a fixed listener; scene-graph listeners keep following the drawing order.
    void setPriority(EventListener* listener, int priority);

    void removeEventListenersForTarget(scene::Node* target, bool recursive = false);
    // A node going away: its scene-graph listeners go, fixed ones it owned keep no pointer to
    // it.
    void forgetNode(scene::Node* node);
    void pauseEventListenersForTarget(scene::Node* target, bool recursive = false);
    void resumeEventListenersForTarget(scene::Node* target, bool recursive = false);

    // The global switch: while off, touches and keys reach no listener and are not kept for
    // later. Turning it off cancels every touch under way for whoever holds it (a touch whose
    // end is being delivered just ends), and a finger that is still down stays unseen until it
    // goes down again: every claimed touch ends with exactly one ended or cancelled event.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    void dispatch(const InputEvent& event);

    // Where typing goes: the text field that has the keyboard sets it and clears it (null).
    // Typing with nobody to take it is dropped, as is typing while the switch is off.
    using TextHandler = std::function<void(const InputEvent&)>;
    void setTextHandler(TextHandler handler) { textHandler_ = std::move(handler); }
    // Where dropped files go. Called even while touches are switched off: a drop is no touch,
    // and the handler decides when to act on it.
    using FileDropHandler = std::function<void(const std::string& path)>;
    void setFileDropHandler(FileDropHandler handler) { fileDropHandler_ = std::move(handler); }
    // Where a request to quit goes; without a handler the director ends at once. Called even
    // while touches are switched off, so a quit is never lost in a page change.
    using QuitHandler = std::function<void()>;
    void setQuitHandler(QuitHandler handler) { quitHandler_ = std::move(handler); }

  private:
    // One listener as a dispatch found it: skipped if it has been removed or re-added since.
    struct Entry {
        core::RefPtr<EventListener> listener;
        std::uint64_t registration;
    };

    void add(EventListener* listener, int priority, scene::Node* node, scene::Node* owner);
    // Drops the dispatcher's reference; the caller keeps the listener alive until it is done.
    void unregister(EventListener* listener);
    std::vector<Entry> listenersInOrder(bool touch) const;
    // Still registered as found, and not paused.
    static bool isCurrent(const Entry& entry);
    bool mayCall(const Entry& entry) const;
    void setPausedForTarget(scene::Node* target, bool recursive, bool paused);

    void dispatchKey(const InputEvent& event);
    void beginTouch(const InputEvent& event, double now);
    void offerTouch(Touch* touch, InputEvent::Type phase);
    void endTouch(Touch* touch);
    void cancelAllTouches();
    // A listener going off stage lets go of its touches, cancelled, as the switch does.
    void cancelClaims(EventListener* listener);

    std::vector<core::RefPtr<EventListener>> listeners_;  // in order of registration
    std::map<int, core::RefPtr<Touch>> touches_;          // by slot
    std::uint64_t registrations_ = 0;
    bool enabled_ = true;
    // The touch whose ended or cancelled event is being delivered: it needs no other end.
    const Touch* ending_ = nullptr;
    TextHandler textHandler_;
    FileDropHandler fileDropHandler_;
    QuitHandler quitHandler_;
};

}  // namespace engine::input
