// Touch handling of the tappable picture: listener registration, hit test against its
// rectangle and its picture's alpha, press/hold/release/cancel and the propagation cut.
#include "KOVAS/touch/KOVAS_TouchObject.h"

#include <limits>

#include "KOVAS/platform/KOVAS_Notifications.h"
#include "KOVAS/touch/KOVAS_OwnTouchListener.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace kovas {

using engine::scene::Director;

// Counts live objects: the constructor adds one and the destructor takes one away, while
// absoluteCounter below only moves forward, so a serial number is not handed out again when an
// object dies.
int KOVAS_TouchObject::staticCounter = 0;
std::uint64_t KOVAS_TouchObject::absoluteCounter = 0;

// The serial number is the counter's value before the step below, so the first object gets 0 and
// the counter already holds 1, the next one to hand out. After the largest 64-bit value it starts
// again at 0.
KOVAS_TouchObject::KOVAS_TouchObject() : serialNumber(absoluteCounter) {
    ++staticCounter;
    absoluteCounter =
        absoluteCounter == std::numeric_limits<std::uint64_t>::max() ? 0 : absoluteCounter + 1;
    touchListener = createOwnTouchListener(this);
}

KOVAS_TouchObject::~KOVAS_TouchObject() {
    --staticCounter;
    // The observer added in onEnter captures this object's raw pointer and onExit leaves it in
    // place, so it has to be dropped here or a later notification would call into a destroyed
    // object.
    engine::core::NotificationCenter::getInstance().removeAllObservers(this);
    releaseOwnTouchListener(touchListener.get());
}

KOVAS_TouchObject* KOVAS_TouchObject::create(const std::string& file) {
    auto* object = new KOVAS_TouchObject();
    return engine::core::autoreleasedOrNull(object, object->initWithFile(file));
}

KOVAS_TouchObject* KOVAS_TouchObject::createWithSpriteFrame(engine::render::SpriteFrame* frame) {
    auto* object = new KOVAS_TouchObject();
    return engine::core::autoreleasedOrNull(object, object->initWithSpriteFrameAndFlag(frame));
}

KOVAS_TouchObject* KOVAS_TouchObject::createWithTexture(engine::render::Texture2D* texture) {
    auto* object = new KOVAS_TouchObject();
    return engine::core::autoreleasedOrNull(object, object->initWithTextureWhole(texture));
}

bool KOVAS_TouchObject::initWithFile(const std::string& file) {
    if (!initWithTextureWhole(engine::render::TextureCache::getInstance().addImage(file)))
        return false;
    // Stored only after the picture has loaded, so a failed init leaves the name empty.
    filename = file;
    return true;
}

bool KOVAS_TouchObject::initWithSpriteFrameAndFlag(engine::render::SpriteFrame* frame) {
    if (!initWithSpriteFrame(frame)) return false;
    FromSpriteFrame = true;
    return true;
}

bool KOVAS_TouchObject::initWithTextureWhole(engine::render::Texture2D* texture) {
    // The null check comes first because the rectangle is built from the texture's own size; a
    // null texture gives false, and initWithFile relies on that for a file that did not load.
    return texture && initWithTexture(texture, {{}, texture->getContentSize()});
}

// --- Callbacks ---------------------------------------------------------------------------------

void KOVAS_TouchObject::eventPressedInternal(Touch*) {}
void KOVAS_TouchObject::eventReleasedInternal(Touch*) {}
void KOVAS_TouchObject::eventCancelledInternal(Touch*) {}

void KOVAS_TouchObject::setSelectorPressed(Ref* target, KOVAS_SenderMethod method) {
    pressedCallback = {target, method};
}

void KOVAS_TouchObject::setSelectorHold(Ref* target, KOVAS_SenderMethod method, float delay) {
    holdCallback = {target, method};
    holdDelay = delay;
}

void KOVAS_TouchObject::setSelectorHold(Ref* target, KOVAS_SenderMethod method) {
    setSelectorHold(target, method, kDefaultHoldDelay);
}

void KOVAS_TouchObject::setSelectorRelease(Ref* target, KOVAS_SenderMethod method) {
    releaseCallback = {target, method};
}

void KOVAS_TouchObject::setSelectorCancelled(Ref* target, KOVAS_SenderMethod method) {
    cancelledCallback = {target, method};
}

void KOVAS_TouchObject::setNotPassThrough(bool notPassThrough) {
    NotPassThrough = notPassThrough;
    // Passed on at once, so a listener that is already registered follows the change;
    // registerListener applies the field again for an object whose setter was never called.
    touchListener->setSwallowTouches(notPassThrough);
}

// --- Stage and dispatcher ----------------------------------------------------------------------

void KOVAS_TouchObject::registerListener(int priority) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    // A registration by the drawing order survives leaving the stage; it is not made twice.
    if (!touchListener->isRegistered()) {
        if (priority != 0)
            dispatcher.addEventListenerWithFixedPriority(touchListener.get(), priority, this);
        else
            dispatcher.addEventListenerWithSceneGraphPriority(touchListener.get(), this);
    }
    touchListener->setSwallowTouches(NotPassThrough);
}

void KOVAS_TouchObject::onEnter() {
    if (!DisableDispatcher) registerListener(PriorityTouch);
    auto& center = engine::core::NotificationCenter::getInstance();
    // Removed before it is added, because the observer outlives onExit: without this, each return
    // to the stage would add another one.
    center.removeObserver(this, kNotifyDisablePropagateEvent);
    center.addObserver(
        this, [this](Ref* payload) { disablePropagateEvent(payload); },
        kNotifyDisablePropagateEvent);
    Sprite::onEnter();
}

void KOVAS_TouchObject::onExit() {
    Sprite::onExit();
    // PriorityTouch alone does not tell how the listener was registered, since addToDispatcher
    // uses the drawing order whatever it holds. The listener's own priority is therefore checked
    // too, and onEnter registers a removed one again.
    if (PriorityTouch != 0 && touchListener->getFixedPriority() != 0)
        Director::getInstance().getEventDispatcher().removeEventListener(touchListener.get());
}

void KOVAS_TouchObject::removeFromDispatcher() {
    // Keeps the next onEnter from registering the listener again; addToDispatcher clears it.
    DisableDispatcher = true;
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    dispatcher.removeEventListenersForTarget(this, true);
    dispatcher.removeEventListener(touchListener.get());
}

void KOVAS_TouchObject::addToDispatcher() {
    DisableDispatcher = false;
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    // registerListener skips a listener that is already registered, so the old registration must
    // go first for the drawing order to replace a fixed priority.
    dispatcher.removeEventListener(touchListener.get());
    registerListener(0);
}

void KOVAS_TouchObject::updatePriorityTouch(int priority) {
    PriorityTouch = priority;
    // The drawing order keeps ordering a scene-graph registration; 0 is no fixed priority.
    if (priority != 0)
        Director::getInstance().getEventDispatcher().setPriority(touchListener.get(), priority);
}

void KOVAS_TouchObject::disablePropagateEvent(Ref*) {
    // Until the next onTouchBegan on a visible object sets it back, the end or cancel of a touch
    // runs no callback or hook and only resets the state.
    propagateEvent = false;
}

// --- Hit test ----------------------------------------------------------------------------------

bool KOVAS_TouchObject::containsTouchLocation(const Vec2& point) {
    // Cleared first, so a miss or the early return below does not leave the answer of an earlier
    // touch behind.
    IsLastTouchOnAlphaChannel = false;
    // Squashed flat (scaled to 0 while it pops in or folds away) it covers no point at all;
    // the inverse of its transform would otherwise bring every point to its corner.
    const auto toWorld = getNodeToWorldAffineTransform();
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0.f) return false;
    const Vec2 local = convertToNodeSpace(point);
    const engine::core::Size& size = getContentSize();
    // All four edges count as inside: a 100 by 50 picture is hit at (0, 0) and at (100, 50), but
    // not at (100.5, 20).
    const bool hit =
        local.x >= 0.f && local.y >= 0.f && local.x <= size.width && local.y <= size.height;
    // From the picture's alpha kept at load: no drawing and no read back from the GPU on a
    // touch. A texture without a mask counts as opaque.
    if (hit && DiscardTouchOnAlphaChannel)
        IsLastTouchOnAlphaChannel = !isOpaqueAt(local).value_or(true);
    return hit;
}

// --- Touches -----------------------------------------------------------------------------------

bool KOVAS_TouchObject::onTouchBegan(Touch* touch) {
    if (!isVisible()) return false;
    const bool hit = containsTouchLocation(touch->getLocation());
    propagateEvent = true;
    // One finger at a time: while a touch is tracked, a second one is refused even on the picture.
    if (!hit || CurrTouchId != -1) return false;
    // Transparent parts of the picture let the touch through to what lies behind.
    if (IsLastTouchOnAlphaChannel) return false;
    if (!Enabled) {
        // A disabled object may still claim the touch to shield what lies behind, but CurrTouchId
        // stays -1. With the flag off, onTouchEnded skips its id check and callbacks and goes
        // straight to the reset.
        propagateEvent = false;
        return NotPassThrough;
    }
    CurrTouchId = touch->getID();
    pressedCallback.fire(this);
    eventPressedInternal(touch);
    if (holdCallback.isSet()) holdEventManagment();
    // Set after the callback and hook, which therefore still see false and cannot keep a value of
    // their own here; CurrTouchId is already valid for them.
    IsPressed = true;
    return true;
}

void KOVAS_TouchObject::onTouchMoved(Touch* touch) {
    if (touch->getID() != CurrTouchId) return;
    // Sliding off clears the flag and sliding back does not restore it, so the hold is lost for
    // this touch. The release can still fire, as onTouchEnded tests the final position instead.
    if (!containsTouchLocation(touch->getLocation())) IsPressed = false;
}

void KOVAS_TouchObject::onTouchEnded(Touch* touch) {
    if (propagateEvent) {
        if (touch->getID() != CurrTouchId) return;
        if (DisableCheckTouchInside || containsTouchLocation(touch->getLocation()))
            releaseCallback.fire(this);
        // Runs even when the touch ended outside and the release callback did not fire. Both run
        // before the reset, so they can still read CurrTouchId.
        eventReleasedInternal(touch);
    }
    resetTouchState();
}

void KOVAS_TouchObject::onTouchCancelled(Touch* touch) {
    if (propagateEvent) {
        if (touch->getID() != CurrTouchId) return;
        cancelledCallback.fire(this);
        eventCancelledInternal(touch);
    }
    resetTouchState();
}

void KOVAS_TouchObject::resetTouchState() {
    IsPressed = false;
    CurrTouchId = -1;
    // A timer left running would be taken over by the next press, because holdEventManagment
    // starts none while one exists. With a 1.3 s delay, a tap at 0 and a new press at 1.0 would
    // report a hold after only 0.3 s.
    stopActionByTag(kHoldActionTag);
}

// --- Hold --------------------------------------------------------------------------------------

void KOVAS_TouchObject::holdEventManagment() {
    if (getActionByTag(kHoldActionTag)) return;
    auto* timer = engine::actions::Sequence::create(
        {engine::actions::DelayTime::create(holdDelay),
         engine::actions::CallFunc::create([this] { holdEventOccur(); })});
    timer->setTag(kHoldActionTag);
    runAction(timer);
}

void KOVAS_TouchObject::holdEventOccur() {
    // The timer goes on when the finger slides off, so IsPressed is checked only when it runs out.
    if (holdCallback.isSet() && IsPressed) holdCallback.fire(this);
}

}  // namespace kovas
