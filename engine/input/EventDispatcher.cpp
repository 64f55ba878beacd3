// Listener registration, ordering and the delivery of touches and keys.
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/DrawOrder.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchAllAtOnce.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine::input {

namespace {

constexpr const char* kTag = "input";

// Puts the node itself first and its descendants after it, or the node alone when not recursive.
// The callers only search the result for membership, so its order does not matter.
void collectSubtree(scene::Node* node, bool recursive, std::vector<scene::Node*>& out) {
    out.push_back(node);
    if (recursive)
        for (scene::Node* child : node->getChildren())
            collectSubtree(child, true, out);
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    // Releasing a listener may release nodes its callbacks hold, and they call back in here;
    // let them find an empty, consistent dispatcher.
    auto listeners = std::move(listeners_);
    // A moved-from vector may hold anything valid, so clearing it is what guarantees that a call
    // arriving during the loop finds no listeners.
    listeners_.clear();
    // Someone else may still hold a listener, so its fields are reset here: it must not point at
    // nodes or count as registered once the dispatcher is gone.
    for (auto& listener : listeners) {
        listener->registered_ = false;
        listener->node_ = nullptr;
        listener->owner_ = nullptr;
    }
    touches_.clear();
}

// --- Registration ------------------------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener,
                                                             scene::Node* node) {
    // Elsewhere a null node_ marks a fixed listener. Let through, this one would be sorted at
    // priority 0 among those that come after the scene.
    if (!node) {
        core::logWarning(core::LogCode::InputListenerMisuse, kTag,
                         "scene-graph listener without a node ignored");
        return;
    }
    // The node doubles as the owner, which is the pointer every delivery retains while a callback
    // runs.
    add(listener, 0, node, node);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority,
                                                        scene::Node* owner) {
    if (priority == 0) {
        core::logWarning(core::LogCode::InputListenerMisuse, kTag,
                         "fixed priority 0 is reserved for the scene graph; listener ignored");
        return;
    }
    add(listener, priority, nullptr, owner);
}

void EventDispatcher::add(EventListener* listener, int priority, scene::Node* node,
                          scene::Node* owner) {
    // A listener carries a single set of registration fields. A second registration would
    // overwrite the node and priority of the first and list the listener twice.
    if (!listener || listener->registered_) {
        core::logWarning(core::LogCode::InputListenerMisuse, kTag,
                         listener ? "listener is registered already" : "null listener ignored");
        return;
    }
    listener->registered_ = true;
    // Numbers are not reused, so an Entry can tell a re-added listener from the one it recorded.
    // If a callback removes listener 7 and adds it again as 8, the entry still says 7 and
    // isCurrent() turns it down for the rest of that event.
    listener->registration_ = ++registrations_;
    listener->fixedPriority_ = priority;
    listener->node_ = node;
    listener->owner_ = owner;
    // Off stage until its node enters; the node's onEnter resumes it.
    listener->paused_ = node && !node->isRunning();
    // The stored RefPtr retains the listener for as long as it is registered.
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    // The list may hold the last reference. Keeping one here delays the destructor, and whatever
    // its callbacks release, until the erase has finished and listeners_ is consistent again.
    core::RefPtr<EventListener> keep(listener);
    unregister(listener);
}

void EventDispatcher::unregister(EventListener* listener) {
    listener->registered_ = false;
    listener->node_ = nullptr;
    listener->owner_ = nullptr;
    listener->paused_ = false;
    // Only one-by-one listeners hold claims. They are dropped here without calling
    // onTouchCancelled, unlike in cancelClaims().
    if (listener->type_ == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->unclaimAll();
    // Erasing keeps the others in their relative order, which is what ties between equal
    // priorities are resolved by.
    std::erase_if(listeners_, [listener](const auto& l) { return l.get() == listener; });
}

void EventDispatcher::setPriority(EventListener* listener, int priority) {
    // A set node_ means the listener follows the drawing order, so it has no priority of its own
    // to change.
    if (!listener || !listener->registered_ || listener->node_) return;
    if (priority == 0) {
        core::logWarning(core::LogCode::InputListenerMisuse, kTag,
                         "fixed priority 0 is reserved for the scene graph; priority kept");
        return;
    }
    // Nothing is re-sorted here: listenersInOrder() sorts afresh for each event, so a dispatch
    // already under way keeps its old order and the next one uses the new priority.
    listener->fixedPriority_ = priority;
}

void EventDispatcher::removeEventListenersForTarget(scene::Node* target, bool recursive) {
    if (!target || listeners_.empty()) return;
    std::vector<scene::Node*> nodes;
    collectSubtree(target, recursive, nodes);
    // Matches are gathered before any is removed, because unregister() erases from the list being
    // walked. The references also keep each listener alive until the whole group is out.
    std::vector<core::RefPtr<EventListener>> doomed;
    for (const auto& listener : listeners_)
        if (listener->node_ &&
            std::find(nodes.begin(), nodes.end(), listener->node_) != nodes.end())
            doomed.push_back(listener);
    for (const auto& listener : doomed)
        unregister(listener.get());
}

void EventDispatcher::forgetNode(scene::Node* node) {
    removeEventListenersForTarget(node, false);
    // Fixed listeners stay registered, but a later delivery would retain owner_, which must not
    // point at a destroyed node by then.
    for (const auto& listener : listeners_)
        if (listener->owner_ == node) listener->owner_ = nullptr;
}

void EventDispatcher::pauseEventListenersForTarget(scene::Node* target, bool recursive) {
    setPausedForTarget(target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(scene::Node* target, bool recursive) {
    setPausedForTarget(target, recursive, false);
}

void EventDispatcher::setPausedForTarget(scene::Node* target, bool recursive, bool paused) {
    if (!target || listeners_.empty()) return;
    std::vector<scene::Node*> nodes;
    collectSubtree(target, recursive, nodes);
    // Cancelling runs handlers that may add or remove listeners, so it waits until the walk over
    // listeners_ is done and every matching listener has its new state.
    std::vector<core::RefPtr<EventListener>> pausing;
    for (const auto& listener : listeners_)
        if (listener->node_ &&
            std::find(nodes.begin(), nodes.end(), listener->node_) != nodes.end()) {
            // Only a change from running to paused cancels claims; pausing again does nothing
            // more, and resuming does not bring old claims back.
            if (paused && !listener->paused_) pausing.push_back(listener);
            listener->paused_ = paused;
        }
    for (const auto& listener : pausing)
        cancelClaims(listener.get());
}

void EventDispatcher::cancelClaims(EventListener* listener) {
    if (listener->type_ != EventListener::Type::TouchOneByOne) return;
    auto* one = static_cast<EventListenerTouchOneByOne*>(listener);
    // A copy, since unclaim() and the handlers change the claims while this loop runs.
    const std::vector<const Touch*> claimed = one->claimed_;
    const core::RefPtr<scene::Node> keep(listener->owner_);
    const core::RefPtr<EventListener> keepListener(listener);
    for (const Touch* touch : claimed) {
        // An earlier handler in this loop may have ended a later touch or removed the listener, so
        // each claim is checked again just before its callback.
        if (touch == ending_ || !one->hasClaimed(touch)) continue;
        // Let go before the handler runs, so that a nested cancellation does not report the same
        // touch twice.
        one->unclaim(touch);
        if (one->onTouchCancelled) one->onTouchCancelled(const_cast<Touch*>(touch));
    }
}

// --- Order ---------------------------------------------------------------------------------------

std::vector<EventDispatcher::Entry> EventDispatcher::listenersInOrder(bool touch) const {
    std::vector<EventListener*> before, after;
    std::unordered_map<const scene::Node*, std::vector<EventListener*>> byNode;
    // The result is a snapshot: a listener that is paused now is left out of this event even if a
    // handler resumes it midway.
    for (const auto& listener : listeners_) {
        if (listener->isTouchListener() != touch || listener->paused_) continue;
        if (listener->node_)
            byNode[listener->node_].push_back(listener.get());
        else
            (listener->fixedPriority_ < 0 ? before : after).push_back(listener.get());
    }
    // Fixed priorities 5, -1, 3 and -128 split into two groups and come out as -128, -1, the
    // scene's listeners, 3, 5.
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority_ < b->fixedPriority_;
    };
    // Stable, so equal priorities keep the order they were added in.
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    std::vector<Entry> out;
    auto append = [&out](EventListener* l) { out.push_back({l, l->registration_}); };
    for (EventListener* l : before)
        append(l);
    // The walk over the whole scene is spared when no running listener depends on it.
    if (!byNode.empty()) {
        // Only nodes under the running scene are visited, so listeners grouped under any other
        // node are never appended.
        for (scene::Node* node :
             nodesTopmostFirst(scene::Director::getInstance().getRunningScene())) {
            auto it = byNode.find(node);
            if (it != byNode.end())
                for (EventListener* l : it->second)
                    append(l);
        }
    }
    for (EventListener* l : after)
        append(l);
    return out;
}

bool EventDispatcher::isCurrent(const Entry& entry) {
    const EventListener& l = *entry.listener;
    return l.registered_ && l.registration_ == entry.registration && !l.paused_;
}

// Used for keys. Touch delivery tests the two conditions separately, because an ending touch must
// still reach its holders after the switch goes off.
bool EventDispatcher::mayCall(const Entry& entry) const {
    return enabled_ && isCurrent(entry);
}

// --- Delivery ------------------------------------------------------------------------------------

void EventDispatcher::dispatch(const InputEvent& event) {
    using Type = InputEvent::Type;
    if (event.type == Type::KeyPressed || event.type == Type::KeyReleased) {
        dispatchKey(event);
        return;
    }
    if (event.type == Type::TextEntered || event.type == Type::TextDeleted ||
        event.type == Type::TextDone) {
        if (enabled_ && textHandler_) textHandler_(event);
        return;
    }
    if (event.type == Type::FileDropped) {
        if (fileDropHandler_) fileDropHandler_(event.text);
        return;
    }
    // Termination ends the director directly, without asking the quit handler.
    if (event.type == Type::Terminated) {
        scene::Director::getInstance().end();
        return;
    }
    if (event.type == Type::QuitRequested) {
        if (quitHandler_)
            quitHandler_();
        else
            scene::Director::getInstance().end();
        return;
    }
    double now = scene::Director::getInstance().getClock().now();
    if (event.type == Type::TouchBegan) {
        beginTouch(event, now);
        return;
    }
    auto it = touches_.find(event.id);
    if (it == touches_.end()) return;  // a finger we never saw go down
    // Holds the touch through delivery, as a handler or endTouch() may erase its entry in
    // touches_.
    core::RefPtr<Touch> touch = it->second;
    // Moved before delivery, so handlers of an end or a cancellation also see the final position.
    touch->moveTo(event.location, now);
    if (event.type == Type::TouchMoved) {
        offerTouch(touch, event.type);
        return;
    }
    // While ending_ is set, switching off or pausing does not cancel this touch a second time. The
    // previous value is put back because a handler may dispatch another ending event from inside
    // this one.
    const Touch* outer = ending_;
    ending_ = touch.get();
    offerTouch(touch, event.type);
    ending_ = outer;
    // Claims last until every listener has been offered the event, since offerTouch() uses them to
    // find the holders.
    endTouch(touch);
}

void EventDispatcher::setEnabled(bool enabled) {
    // Cancelling has to come before the flag changes: offerTouch() returns at once when the switch
    // is already off, and the holders would hear nothing.
    if (enabled_ && !enabled) cancelAllTouches();
    enabled_ = enabled;
}

void EventDispatcher::cancelAllTouches() {
    // Handlers may change touches_, so the loop runs over its own list of references.
    std::vector<core::RefPtr<Touch>> underWay;
    for (const auto& [id, touch] : touches_)
        if (touch.get() != ending_) underWay.push_back(touch);
    for (const auto& touch : underWay) {
        // Forgotten first: a handler that turns the switch off again finds nothing to cancel.
        touches_.erase(touch->getID());
        offerTouch(touch, InputEvent::Type::TouchCancelled);
        endTouch(touch);
    }
}

void EventDispatcher::dispatchKey(const InputEvent& event) {
    if (!enabled_) return;
    bool pressed = event.type == InputEvent::Type::KeyPressed;
    // Asking for non-touch listeners is what makes the cast to a keyboard listener below valid.
    for (const Entry& entry : listenersInOrder(false)) {
        if (!mayCall(entry)) continue;
        const core::RefPtr<scene::Node> keep(entry.listener->owner_);
        auto* keyboard = static_cast<EventListenerKeyboard*>(entry.listener.get());
        const auto& handler = pressed ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        if (handler) handler(event.keyCode);
        // A press can reach both handlers of one listener, and only this one gets the modifiers.
        // Nothing is swallowed, so later listeners get the key too.
        if (pressed && keyboard->onShortcutPressed)
            keyboard->onShortcutPressed(event.keyCode, event.modifiers);
    }
}

void EventDispatcher::beginTouch(const InputEvent& event, double now) {
    // A slot that goes down again without having come up: the platform lost the release, so
    // the old touch is cancelled for whoever holds it.
    auto it = touches_.find(event.id);
    if (it != touches_.end()) {
        core::RefPtr<Touch> stale = it->second;
        offerTouch(stale, InputEvent::Type::TouchCancelled);
        endTouch(stale);
    }
    core::RefPtr<Touch> touch = Touch::create(event.id, event.location, now);
    // Stored before it is offered, because offerTouch() grants a claim only to a touch it finds in
    // touches_.
    touches_[event.id] = touch;
    offerTouch(touch, InputEvent::Type::TouchBegan);
}

void EventDispatcher::offerTouch(Touch* touch, InputEvent::Type phase) {
    using Type = InputEvent::Type;
    if (!enabled_) return;
    const bool ending = phase == Type::TouchEnded || phase == Type::TouchCancelled;
    const std::vector<Touch*> batch{touch};
    for (const Entry& entry : listenersInOrder(true)) {
        // A handler that turns the switch off silences the rest of this event, except that
        // those still holding an ending touch hear it cancelled.
        if (!enabled_ && !ending) return;
        // If A and B both hold a touch that ends and A's handler turns the switch off, B gets
        // onTouchCancelled in place of onTouchEnded.
        if (!enabled_) phase = Type::TouchCancelled;
        if (!isCurrent(entry)) continue;
        EventListener* listener = entry.listener.get();
        const core::RefPtr<scene::Node> keep(listener->owner_);
        if (listener->type_ == EventListener::Type::TouchAllAtOnce) {
            auto* all = static_cast<EventListenerTouchAllAtOnce*>(listener);
            const auto& handler = phase == Type::TouchBegan   ? all->onTouchesBegan
                                  : phase == Type::TouchMoved ? all->onTouchesMoved
                                  : phase == Type::TouchEnded ? all->onTouchesEnded
                                                              : all->onTouchesCancelled;
            if (handler) handler(batch);
            // Skips the swallow test below: an all-at-once listener neither claims a touch nor
            // hides it from others.
            continue;
        }
        auto* one = static_cast<EventListenerTouchOneByOne*>(listener);
        if (phase == Type::TouchBegan) {
            // Without onTouchBegan, or when it returns false, the touch stays unclaimed and passes
            // to the next listener, and this one hears nothing more of it.
            if (!one->onTouchBegan || !one->onTouchBegan(touch)) continue;
            // A handler that removed its own listener holds nothing, but its answer still
            // hides the touch from those behind it.
            // Nor does one that turned the switch off: the touch was cancelled meanwhile.
            const auto live = touches_.find(touch->getID());
            // Compares the object as well as the slot, since the handler may have led to a new
            // touch under the same id.
            const bool stillDown = live != touches_.end() && live->second.get() == touch;
            if (stillDown && one->registered_ && one->registration_ == entry.registration)
                one->claim(touch);
        } else {
            if (!one->hasClaimed(touch)) continue;
            const auto& handler = phase == Type::TouchMoved   ? one->onTouchMoved
                                  : phase == Type::TouchEnded ? one->onTouchEnded
                                                              : one->onTouchCancelled;
            if (handler) handler(touch);
        }
        // Reached only by a listener that accepted or already holds the touch, so one that refused
        // it cannot swallow it.
        if (one->swallow_) return;
    }
}

void EventDispatcher::endTouch(Touch* touch) {
    // Goes through every listener, paused ones included, so no claim outlives the touch it points
    // to.
    for (const auto& listener : listeners_)
        if (listener->type_ == EventListener::Type::TouchOneByOne)
            static_cast<EventListenerTouchOneByOne*>(listener.get())->unclaim(touch);
    auto it = touches_.find(touch->getID());
    // The slot may already be empty or belong to a newer touch begun by a handler; that one must
    // stay.
    if (it != touches_.end() && it->second.get() == touch) touches_.erase(it);
}

}  // namespace engine::input
