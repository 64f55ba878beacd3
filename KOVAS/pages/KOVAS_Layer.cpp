// Touch and key routing of the framework's layers, and the one-box-at-a-time message box.
#include "KOVAS/pages/KOVAS_Layer.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchAllAtOnce.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"

namespace kovas {

namespace {

// Connects a layer to touch and key events and shows at most one message box on it. Touch
// listening is switched on by request, in single or multi-touch form, while init turns key
// listening on; the listeners forward each event to the layer's own handlers. The layer keeps a
// reference to both listeners and gives it back in the destructor. The message box is built by a
// function taken from the services, added as a child, and reports its closing through
// eventCloseMessageBox.
constexpr int kFixedListenerPriority = -1;

engine::input::EventDispatcher& dispatcher() {
    return engine::scene::Director::getInstance().getEventDispatcher();
}

}  // namespace

// screenMiddle is computed from screenSize, so screenSize must be declared first in the class:
// members are initialised in declaration order. A 1024 by 768 window gives a middle of 512, 384.
KOVAS_Layer::KOVAS_Layer()
    : screenSize(engine::scene::Director::getInstance().getWinSize()),
      screenMiddle(screenSize.width * 0.5f, screenSize.height * 0.5f) {}

KOVAS_Layer::~KOVAS_Layer() {
    // Fixed-priority listeners are not tied to the node, so they go with it by hand.
    if (engine::scene::Director::hasInstance()) {
        // The listener's callbacks hold a bare pointer to this layer, so it must leave the
        // dispatcher before the layer is gone. The references are released below even when there
        // is no director left.
        if (touchListener) dispatcher().removeEventListener(touchListener);
        if (keyboardListener_) dispatcher().removeEventListener(keyboardListener_);
    }
    if (touchListener) touchListener->release();
    if (keyboardListener_) keyboardListener_->release();
}

bool KOVAS_Layer::init() {
    if (!Layer::init()) return false;
    notPassThrough = true;
    setKeyBackButtonEnabled(true);
    mbox = nullptr;
    return true;
}

void KOVAS_Layer::registerTouchListener(engine::input::EventListener* listener, int mode) {
    // This reference keeps touchListener valid until the destructor. Callers check that the field
    // is empty first, since overwriting it would lose the earlier listener's reference.
    listener->retain();
    touchListener = listener;
    if (mode == PRIORITY_SCENE_GRAPH)
        dispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    else
        dispatcher().addEventListenerWithFixedPriority(listener, kFixedListenerPriority, this);
}

void KOVAS_Layer::enableSingleTouch(int mode) {
    // The first touch listener stays for the layer's lifetime: a later call, in either form or
    // with another mode, changes nothing.
    if (touchListener) return;
    auto* listener = engine::input::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::input::Touch* t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](engine::input::Touch* t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](engine::input::Touch* t) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](engine::input::Touch* t) { onTouchCancelled(t); };
    // Read once, here: changing notPassThrough afterwards does not affect the listener, so it has
    // to be set before this call.
    listener->setSwallowTouches(notPassThrough);
    registerTouchListener(listener, mode);
}

void KOVAS_Layer::enableMultiTouches(int mode) {
    if (touchListener) return;
    auto* listener = engine::input::EventListenerTouchAllAtOnce::create();
    using Touches = const std::vector<engine::input::Touch*>&;
    listener->onTouchesBegan = [this](Touches t) { onTouchesBegan(t); };
    listener->onTouchesMoved = [this](Touches t) { onTouchesMoved(t); };
    listener->onTouchesEnded = [this](Touches t) { onTouchesEnded(t); };
    listener->onTouchesCancelled = [this](Touches t) { onTouchesCancelled(t); };
    registerTouchListener(listener, mode);
}

void KOVAS_Layer::setKeyBackButtonEnabled(bool enabled) {
    // Asking for the current state does nothing, so a second listener is never stacked on the
    // first.
    if (enabled == isKeyBackButtonEnabled()) return;
    if (keyboardListener_) {
        dispatcher().removeEventListener(keyboardListener_);
        keyboardListener_->release();
        keyboardListener_ = nullptr;
    }
    if (!enabled) return;
    keyboardListener_ = engine::input::EventListenerKeyboard::create();
    keyboardListener_->retain();
    keyboardListener_->onKeyPressed = [this](int key) { onKeyPressed(key); };
    keyboardListener_->onKeyReleased = [this](int key) { onKeyReleased(key); };
    keyboardListener_->onShortcutPressed = [this](int key, int modifiers) {
        onShortcutPressed(key, modifiers);
    };
    dispatcher().addEventListenerWithSceneGraphPriority(keyboardListener_, this);
}

void KOVAS_Layer::showMessageBox(const std::string& text, int seconds, const std::string& label,
                                 bool closePanelNeeded, bool autoClose, int tag) {
    // The old box goes first, so if no new one can be made the layer ends up with none.
    removeMessageBox();
    const auto& create = KOVAS_Services::get().createMessageBox;
    if (!create) return;
    KOVAS_MessageBoxRequest request;
    request.text = text;
    request.autoCloseSeconds = seconds;
    request.autoCloseLabel = label;
    request.autoClose = autoClose;
    request.closePanelNeeded = closePanelNeeded;
    request.owner = this;
    KOVAS_Layer* box = create(request);
    if (!box) return;
    box->setTag(tag);
    mbox = box;
    // Set only once a box exists. It is not reset when the box goes, so it means something only
    // while mbox is set.
    mboxClosesLayer_ = closePanelNeeded;
    addChild(box, kMessageBoxZOrder);
}

// Taking a box away from here never closes the layer, even if it was shown with closePanelNeeded;
// only eventCloseMessageBox does that.
void KOVAS_Layer::removeMessageBox() {
    if (!mbox) return;
    mbox->removeFromParentAndCleanup(true);
    mbox = nullptr;
}

void KOVAS_Layer::eventCloseMessageBox(engine::core::Ref* /*sender*/) {
    // Worked out before mbox is cleared, because the answer depends on it. With no box showing,
    // the layer stays.
    bool closeLayer = mbox && mboxClosesLayer_;
    mbox = nullptr;
    // Kept as the last step: detaching may drop the last reference to this layer, so no member may
    // be touched after it.
    if (closeLayer) removeFromParentAndCleanup(false);
}

}  // namespace kovas
