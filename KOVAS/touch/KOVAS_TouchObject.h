// The game's tappable picture: a sprite with its own one-by-one touch listener that decides by
// itself whether a touch hits it (its rectangle through any transform, optionally refined by
// the alpha of its picture under the finger) and reports press, hold, release and cancel to
// callbacks a page installs. Buttons and check boxes build on it. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "KOVAS/touch/KOVAS_Selector.h"
#include "engine/actions/Action.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"

namespace kovas {

class KOVAS_TouchObject : public engine::scene::Sprite {
  public:
    using Ref = engine::core::Ref;
    using Touch = engine::input::Touch;
    using Vec2 = engine::core::Vec2;

    // The hold timer's action tag: a running one is found and stopped by it.
    static constexpr int kHoldActionTag = 1034;
    static constexpr float kDefaultHoldDelay = 1.3f;

    // Null when the picture cannot be loaded.
    static KOVAS_TouchObject* create(const std::string& file);
    static KOVAS_TouchObject* createWithSpriteFrame(engine::render::SpriteFrame* frame);
    static KOVAS_TouchObject* createWithTexture(engine::render::Texture2D* texture);

    ~KOVAS_TouchObject() override;

    // Hooks for subclasses, run after the matching callback.
    virtual void eventPressedInternal(Touch* touch);
    virtual void eventReleasedInternal(Touch* touch);
    virtual void eventCancelledInternal(Touch* touch);

    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    virtual void setSelectorPressed(Ref* target, KOVAS_SenderMethod method);
    virtual void setSelectorHold(Ref* target, KOVAS_SenderMethod method, float delay);
    virtual void setSelectorHold(Ref* target, KOVAS_SenderMethod method);
    virtual void setSelectorRelease(Ref* target, KOVAS_SenderMethod method);
    virtual void setSelectorCancelled(Ref* target, KOVAS_SenderMethod method);

    virtual int getIdObject() const { return IdObject; }
    virtual void setIdObject(int id) { IdObject = id; }
    // 0: ordered by the drawing order; anything else: that fixed priority.
    virtual int getPriorityTouch() const { return PriorityTouch; }
    virtual void setPriorityTouch(int priority) { PriorityTouch = priority; }
    virtual bool getEnabled() const { return Enabled; }
    virtual void setEnabled(bool enabled) { Enabled = enabled; }
    virtual bool getDiscardTouchOnAlphaChannel() const { return DiscardTouchOnAlphaChannel; }
    virtual void setDiscardTouchOnAlphaChannel(bool discard) {
        DiscardTouchOnAlphaChannel = discard;
    }
    virtual bool getNotPassThrough() const { return NotPassThrough; }
    virtual void setNotPassThrough(bool notPassThrough);
    virtual bool getDisableDispatcher() const { return DisableDispatcher; }
    virtual void setDisableDispatcher(bool disable) { DisableDispatcher = disable; }
    virtual bool getDisableCheckTouchInside() const { return DisableCheckTouchInside; }
    virtual void setDisableCheckTouchInside(bool disable) { DisableCheckTouchInside = disable; }
    virtual bool getNoStopAction() const { return NoStopAction; }
    virtual void setNoStopAction(bool noStop) { NoStopAction = noStop; }
    virtual const std::string& getfilename() const { return filename; }
    virtual void setfilename(const std::string& name) { filename = name; }
    virtual bool getFromSpriteFrame() const { return FromSpriteFrame; }
    virtual void setFromSpriteFrame(bool fromFrame) { FromSpriteFrame = fromFrame; }
    virtual bool getLocked() const { return Locked; }
    virtual void setLocked(bool locked) { Locked = locked; }
    virtual engine::actions::Action* getTouchObjAction() const { return TouchObjAction.get(); }
    virtual void setTouchObjAction(engine::actions::Action* action) { TouchObjAction = action; }
    virtual bool getIsPressed() const { return IsPressed; }
    virtual void setIsPressed(bool pressed) { IsPressed = pressed; }
    virtual bool getIsLastTouchOnAlphaChannel() const { return IsLastTouchOnAlphaChannel; }
    virtual const Vec2& getInitialPosition() const { return InitialPosition; }
    virtual void setInitialPosition(const Vec2& position) { InitialPosition = position; }
    virtual const Vec2& getFinalPosition() const { return FinalPosition; }
    virtual void setFinalPosition(const Vec2& position) { FinalPosition = position; }
    virtual int getCurrTouchId() const { return CurrTouchId; }
    virtual void setCurrTouchId(int id) { CurrTouchId = id; }

    void onEnter() override;
    void onExit() override;

    void removeFromDispatcher();
    // Registers again by the drawing order, whatever PriorityTouch holds.
    void addToDispatcher();
    void updatePriorityTouch(int priority);
    void disablePropagateEvent(Ref* sender);

    // `point` in world coordinates. Also records whether it lies on a fully transparent texel
    // of the picture (only when DiscardTouchOnAlphaChannel is set); that never changes the
    // answer, which is the rectangle test alone.
    bool containsTouchLocation(const Vec2& point);

    void holdEventManagment();
    void holdEventOccur();

    float getHoldDelay() const { return holdDelay; }
    std::uint64_t getSerialNumber() const { return serialNumber; }
    bool getPropagateEvent() const { return propagateEvent; }
    engine::input::EventListenerTouchOneByOne* getTouchListener() const {
        return touchListener.get();
    }

    // Live touch objects, and the next serial number to hand out.
    static int getStaticCounter() { return staticCounter; }
    static std::uint64_t getAbsoluteCounter() { return absoluteCounter; }

  protected:
    KOVAS_TouchObject();
    bool initWithFile(const std::string& file);
    bool initWithSpriteFrameAndFlag(engine::render::SpriteFrame* frame);
    bool initWithTextureWhole(engine::render::Texture2D* texture);

    const KOVAS_Selector& pressedSelector() const { return pressedCallback; }
    const KOVAS_Selector& releaseSelector() const { return releaseCallback; }

  private:
    void registerListener(int priority);
    // The common end of a tracked touch: idle again, hold timer stopped.
    void resetTouchState();

    float holdDelay = kDefaultHoldDelay;
    bool propagateEvent = true;
    std::uint64_t serialNumber;
    engine::core::RefPtr<engine::input::EventListenerTouchOneByOne> touchListener;
    KOVAS_Selector pressedCallback, holdCallback, releaseCallback, cancelledCallback;
    int IdObject = -1;
    int PriorityTouch = 0;
    bool Enabled = true;
    bool DiscardTouchOnAlphaChannel = false;
    bool NotPassThrough = true;
    bool DisableDispatcher = false;
    bool DisableCheckTouchInside = false;
    bool NoStopAction = false;
    std::string filename;
    bool FromSpriteFrame = false;
    bool Locked = false;
    engine::core::RefPtr<engine::actions::Action> TouchObjAction;
    bool IsPressed = false;
    bool IsLastTouchOnAlphaChannel = false;
    Vec2 InitialPosition;
    Vec2 FinalPosition;
    int CurrTouchId = -1;

    static int staticCounter;
    static std::uint64_t absoluteCounter;
};

}  // namespace kovas
