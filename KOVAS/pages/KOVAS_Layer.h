// The base of every page, panel and message box: the screen metrics for layout, the layer's
// own touch listener, the Back key switched on and off for it, and at most one message box at
// a time. Main thread only; owned by its parent node like any node.
#pragma once

#include <vector>

#include "KOVAS/platform/KOVAS_Services.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine::input {
class EventListener;
class EventListenerKeyboard;
class Touch;
}  // namespace engine::input

namespace kovas {

class KOVAS_Layer : public engine::scene::Layer {
  public:
    // Plain integers: 0 orders the listener by the drawing order, anything else puts it at
    // fixed priority -1, ahead of every drawing-order listener.
    enum DispatchPriorityMode { PRIORITY_SCENE_GRAPH = 0, PRIORITY_FIXED = 1 };
    static constexpr int kMessageBoxZOrder = 103;

    ~KOVAS_Layer() override;

    // A second call leaves the first listener and its priority in place.
    void enableSingleTouch(int mode);
    void enableMultiTouches(int mode);
    // Routes the keys to onKeyPressed / onKeyReleased while on; an unchanged state does nothing.
    void setKeyBackButtonEnabled(bool enabled);
    bool isKeyBackButtonEnabled() const { return keyboardListener_ != nullptr; }

    // Replaces a box already shown. `seconds` of 1 or more makes a box that closes itself.
    void showMessageBox(const std::string& text, int seconds, const std::string& label,
                        bool closePanelNeeded, bool autoClose, int tag);
    void removeMessageBox();

    // A modal layer (a panel, the gate, a message box) takes the page's Back key while shown.
    virtual bool isModal() const { return false; }

    virtual void onEnterBackground() {}
    virtual void onEnterForeground() {}
    // Hooks of the pause buttons; the puzzle and paint pages use the Back one.
    virtual void pauseBtnPlayClick(engine::core::Ref* /*sender*/) {}
    virtual void pauseBtnBackClick(engine::core::Ref* /*sender*/) {}
    virtual void pauseBtnReplayClick(engine::core::Ref* /*sender*/) {}
    // The box calls this as it closes; with close-panel-needed this layer leaves too.
    virtual void eventCloseMessageBox(engine::core::Ref* sender);
    virtual void eventTimeoutMessageBox(engine::core::Ref* /*sender*/) {}

    virtual bool getClippingEnable() const { return clippingEnable_; }
    virtual void setClippingEnable(bool enable) { clippingEnable_ = enable; }
    virtual engine::core::Rect getClippingArea() const { return clippingArea_; }
    virtual void setClippingArea(const engine::core::Rect& area) { clippingArea_ = area; }
    virtual engine::core::Size getScreenSize() const { return screenSize; }
    virtual void setScreenSize(const engine::core::Size& size) { screenSize = size; }
    virtual engine::core::Vec2 getscreenMiddle() const { return screenMiddle; }
    virtual void setscreenMiddle(const engine::core::Vec2& middle) { screenMiddle = middle; }
    virtual bool getnotPassThrough() const { return notPassThrough; }
    virtual void setnotPassThrough(bool value) { notPassThrough = value; }
    virtual KOVAS_Layer* getmbox() const { return mbox; }
    virtual void setmbox(KOVAS_Layer* box) { mbox = box; }

    engine::input::EventListener* getTouchListener() const { return touchListener; }

  protected:
    KOVAS_Layer();
    bool init() override;

    virtual bool onTouchBegan(engine::input::Touch*) { return false; }
    virtual void onTouchMoved(engine::input::Touch*) {}
    virtual void onTouchEnded(engine::input::Touch*) {}
    virtual void onTouchCancelled(engine::input::Touch*) {}
    virtual void onTouchesBegan(const std::vector<engine::input::Touch*>&) {}
    virtual void onTouchesMoved(const std::vector<engine::input::Touch*>&) {}
    virtual void onTouchesEnded(const std::vector<engine::input::Touch*>&) {}
    virtual void onTouchesCancelled(const std::vector<engine::input::Touch*>&) {}
    virtual void onKeyPressed(int /*keyCode*/) {}
    virtual void onKeyReleased(int /*keyCode*/) {}
    // A key press with its engine::input::KeyModifier bits.
    virtual void onShortcutPressed(int /*keyCode*/, int /*modifiers*/) {}

    engine::core::Size screenSize;
    engine::core::Vec2 screenMiddle;
    bool notPassThrough = false;
    KOVAS_Layer* mbox = nullptr;  // a child of this layer while shown, not owned
    engine::input::EventListener* touchListener = nullptr;

  private:
    void registerTouchListener(engine::input::EventListener* listener, int mode);

    engine::input::EventListenerKeyboard* keyboardListener_ = nullptr;
    bool mboxClosesLayer_ = false;
    bool clippingEnable_ = false;
    engine::core::Rect clippingArea_;
};

}  // namespace kovas
