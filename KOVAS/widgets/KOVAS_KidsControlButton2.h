// A button whose action leads out of the child's world (store pages, web links, the information
// panel): releasing it opens the parental gate on the nearest framework layer, and only a passed
// gate runs the action. Installed with the bypass flag, the action runs as an ordinary button's.
// Each click builds a new gate. Main thread only.
#pragma once

#include <string>

#include "KOVAS/widgets/KOVAS_Button.h"

namespace kovas {

class KOVAS_KidsControlButton2 : public KOVAS_Button {
  public:
    static KOVAS_KidsControlButton2* create(const std::string& file);
    static KOVAS_KidsControlButton2* create(const std::string& file, const std::string& pressedFile,
                                            const std::string& sound);
    static KOVAS_KidsControlButton2* createWithSpriteFrameName(const std::string& frame);
    static KOVAS_KidsControlButton2* createWithSpriteFrameName(const std::string& frame,
                                                               const std::string& pressedFrame,
                                                               const std::string& sound);

    void eventReleasedInternal(Touch* touch) override;
    // Through the touch-object interface the action is always guarded.
    void setSelectorPressed(Ref* target, KOVAS_SenderMethod method) override;
    void setSelectorRelease(Ref* target, KOVAS_SenderMethod method) override;

    virtual bool getEnabledManageKeyBackOnExit() const { return EnabledManageKeyBackOnExit; }
    virtual void setEnabledManageKeyBackOnExit(bool e) { EnabledManageKeyBackOnExit = e; }
    virtual bool getEnableSemplifiedKidsControl() const { return EnableSemplifiedKidsControl; }
    virtual void setEnableSemplifiedKidsControl(bool e) { EnableSemplifiedKidsControl = e; }

    void setSelectorPressed(Ref* target, KOVAS_SenderMethod method, bool bypass);
    void setSelectorRelease(Ref* target, KOVAS_SenderMethod method, bool bypass);
    // The guarded action, keeping the bypass flag as it is.
    void setSelectorKids(Ref* target, KOVAS_SenderMethod method);
    // Called with the button as sender when its gate leaves the screen, passed or not.
    void setSelectorClosePopup(Ref* target, KOVAS_SenderMethod method);
    // Called with the button as sender just before its gate is built.
    void setSelectorPreOpenKids(Ref* target, KOVAS_SenderMethod method);
    // The gate's callbacks: both hand the button, not the gate, on as sender.
    void eventUnlocked(Ref* sender);
    void eventClosePopup(Ref* sender);

    bool getBypassGate() const { return bypassGate; }

  private:
    KOVAS_KidsControlButton2() = default;

    bool bypassGate = false;
    KOVAS_Selector guardedCallback;
    KOVAS_Selector closePopupCallback;
    KOVAS_Selector preOpenCallback;
    bool EnabledManageKeyBackOnExit = true;
    bool EnableSemplifiedKidsControl = false;
};

}  // namespace kovas
