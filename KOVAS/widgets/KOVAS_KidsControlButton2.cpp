// The guarded button: the gate opened on release, and the action run only once it is passed.
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"

#include "KOVAS/pages/KOVAS_Layer.h"
#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/widgets/KOVAS_KidsControlPopUp.h"

namespace kovas {

// Keeps the button's action in guardedCallback instead of handing it to the base class, so that a
// touch alone does not run it. A release that counts as a click calls the pre-open callback, then
// puts a gate on the nearest KOVAS_Layer above the button. The gate reports back through
// eventUnlocked, which runs the action, and eventClosePopup. With bypassGate set, the action sits
// in the base class's own slot and no gate is built.
KOVAS_KidsControlButton2* KOVAS_KidsControlButton2::create(const std::string& file) {
    return create(file, "", "");
}

KOVAS_KidsControlButton2* KOVAS_KidsControlButton2::create(const std::string& file,
                                                           const std::string& pressedFile,
                                                           const std::string& sound) {
    return initialised(new KOVAS_KidsControlButton2(), false, file, pressedFile, sound);
}

KOVAS_KidsControlButton2* KOVAS_KidsControlButton2::createWithSpriteFrameName(
    const std::string& frame) {
    return createWithSpriteFrameName(frame, "", "");
}

KOVAS_KidsControlButton2* KOVAS_KidsControlButton2::createWithSpriteFrameName(
    const std::string& frame, const std::string& pressedFrame, const std::string& sound) {
    return initialised(new KOVAS_KidsControlButton2(), true, frame, pressedFrame, sound);
}

void KOVAS_KidsControlButton2::setSelectorPressed(Ref* target, KOVAS_SenderMethod method) {
    bypassGate = false;
    // Press and release share this one slot, so the action installed last replaces the other, and
    // even a press action waits for the release and the gate.
    guardedCallback = {target, method};
}

void KOVAS_KidsControlButton2::setSelectorPressed(Ref* target, KOVAS_SenderMethod method,
                                                  bool bypass) {
    bypassGate = bypass;
    if (bypass)
        KOVAS_Button::setSelectorPressed(target, method);
    else
        guardedCallback = {target, method};
}

void KOVAS_KidsControlButton2::setSelectorRelease(Ref* target, KOVAS_SenderMethod method) {
    bypassGate = false;
    // Clears a release action installed earlier with the bypass, which would otherwise still run
    // on release without the gate.
    KOVAS_Button::setSelectorRelease(nullptr, nullptr);
    guardedCallback = {target, method};
}

void KOVAS_KidsControlButton2::setSelectorRelease(Ref* target, KOVAS_SenderMethod method,
                                                  bool bypass) {
    KOVAS_Button::setSelectorRelease(nullptr, nullptr);
    bypassGate = bypass;
    if (bypass)
        KOVAS_Button::setSelectorRelease(target, method);
    else
        guardedCallback = {target, method};
}

void KOVAS_KidsControlButton2::setSelectorKids(Ref* target, KOVAS_SenderMethod method) {
    // While bypassGate is on, the action is stored but no gate opens to run it.
    guardedCallback = {target, method};
}

void KOVAS_KidsControlButton2::setSelectorClosePopup(Ref* target, KOVAS_SenderMethod method) {
    closePopupCallback = {target, method};
}

void KOVAS_KidsControlButton2::setSelectorPreOpenKids(Ref* target, KOVAS_SenderMethod method) {
    preOpenCallback = {target, method};
}

void KOVAS_KidsControlButton2::eventUnlocked(Ref*) {
    guardedCallback.fire(this);
}

void KOVAS_KidsControlButton2::eventClosePopup(Ref*) {
    closePopupCallback.fire(this);
}

void KOVAS_KidsControlButton2::eventReleasedInternal(Touch* touch) {
    // Comes first so that the sound and the resting look happen even when the returns below end
    // the method early.
    KOVAS_Button::eventReleasedInternal(touch);
    // Only a click opens the gate: a finger that slid off is no answer.
    const bool click = getDisableCheckTouchInside() || getIsPressed();
    if (!click || bypassGate) return;
    // Runs before the parents are searched, so the layer is looked up from wherever the button
    // stands after the callback.
    preOpenCallback.fire(this);

    KOVAS_Layer* layer = nullptr;
    for (engine::scene::Node* n = getParent(); n && !layer; n = n->getParent())
        layer = dynamic_cast<KOVAS_Layer*>(n);
    if (!layer) {
        KOVAS_Bridge::sharedBridge()->trackEvent("Error", "KidsControl", "eventReleasedInternal",
                                                 0);
        guardedCallback.fire(this);
        return;
    }
    // The flag is only a request: the gate takes its simplified form only if the promotion's
    // configCode matches too.
    KOVAS_KidsControlPopUp* gate = KOVAS_KidsControlPopUp::create(EnableSemplifiedKidsControl);
    // Without a gate nothing more happens: neither the action nor the close callback runs, though
    // the pre-open one already has.
    if (!gate) return;
    gate->setTag(KOVAS_KidsControlPopUp::kTag);
    gate->setEnabledManageKeyBackOnExit(EnabledManageKeyBackOnExit);
    gate->setPlayButtonPressedSelector(this,
                                       KOVAS_selector(&KOVAS_KidsControlButton2::eventUnlocked));
    gate->setClosePanelSelector(this, KOVAS_selector(&KOVAS_KidsControlButton2::eventClosePopup));
    layer->addChild(gate, KOVAS_KidsControlPopUp::kZOrder);
}

}  // namespace kovas
