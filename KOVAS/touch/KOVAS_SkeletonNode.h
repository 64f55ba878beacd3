// One skeletal animation on the scene graph: a node holding the engine's skeleton animation as
// its only child, in the node's own space, so the node's position, scale and opacity move and
// fade the whole skeleton. It takes touches like a tappable picture does (its own one-by-one
// listener, press/release/cancel callbacks), hit-testing either the skeleton's box or the
// outlines of the pictures in its slots, and can take itself off stage a second after asked.
// Callers drive the animation on getSkeleton(). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "KOVAS/touch/KOVAS_Selector.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace engine::skeleton {
class SkeletonAnimation;
struct Slot;
}  // namespace engine::skeleton

namespace kovas {

class KOVAS_SkeletonNode : public engine::scene::Node {
  public:
    using Ref = engine::core::Ref;
    using Touch = engine::input::Touch;
    using Vec2 = engine::core::Vec2;
    using Slot = engine::skeleton::Slot;

    // How long removeSkeletonFromParentWithDelay waits, in seconds.
    static constexpr float kRemovalDelay = 1.f;
    // Points the hit test's outline buffer holds before it has to grow.
    static constexpr std::size_t kScratchPoints = 500;

    // Null when the skeleton or its atlas cannot be loaded. `noTouchListener` marks a node
    // that only plays (the splash logo) and never takes touches.
    static KOVAS_SkeletonNode* create(const std::string& skeletonFile,
                                      const std::string& atlasFile);
    static KOVAS_SkeletonNode* create(const std::string& skeletonFile, const std::string& atlasFile,
                                      bool noTouchListener);
    // The game ships no binary skeletons: these always give null, with a log line.
    static KOVAS_SkeletonNode* createWithBinary(const std::string& skeletonFile,
                                                const std::string& atlasFile);
    static KOVAS_SkeletonNode* createWithBinary(const std::string& skeletonFile,
                                                const std::string& atlasFile, bool noTouchListener);

    ~KOVAS_SkeletonNode() override;

    virtual bool initWithJson(const std::string& skeletonFile, const std::string& atlasFile);
    virtual bool initWithJson(const std::string& skeletonFile, const std::string& atlasFile,
                              bool noTouchListener);
    virtual bool initWithBinary(const std::string& skeletonFile, const std::string& atlasFile);
    virtual bool initWithBinary(const std::string& skeletonFile, const std::string& atlasFile,
                                bool noTouchListener);
    // Puts the skeleton back at the node's origin at scale 1; false when there is none.
    bool setup();

    engine::skeleton::SkeletonAnimation* getSkeleton() const { return Skeleton; }
    bool getNoTouchListener() const { return noTouchListener; }
    engine::input::EventListenerTouchOneByOne* getTouchListener() const {
        return touchListener.get();
    }

    // The sender of every callback is this node.
    void setSelectorPressed(Ref* target, KOVAS_SenderMethod method);
    void setSelectorReleased(Ref* target, KOVAS_SenderMethod method);
    void setSelectorCancelled(Ref* target, KOVAS_SenderMethod method);

    // Hooks for subclasses, run after the matching callback.
    virtual void eventPressedInternal(Touch* touch);
    virtual void eventReleasedInternal(Touch* touch);
    virtual void eventCancelledInternal(Touch* touch);

    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    virtual bool getIsPressed() const { return IsPressed; }
    virtual void setIsPressed(bool pressed) { IsPressed = pressed; }
    // A disabled node does not claim touches: they go on to what lies behind it.
    virtual bool getEnabled() const { return Enabled; }
    virtual void setEnabled(bool enabled) { Enabled = enabled; }
    // True: a touch the node claims is hidden from every listener behind it.
    virtual bool getNotPassThrough() const { return NotPassThrough; }
    virtual void setNotPassThrough(bool notPassThrough);
    // True: hit-test the outlines of the slots' pictures instead of the skeleton's box.
    virtual bool getCheckSingleSlots() const { return CheckSingleSlots; }
    virtual void setCheckSingleSlots(bool check) { CheckSingleSlots = check; }
    // True: the release callback fires even when the touch ends off the skeleton.
    virtual bool getDisableCheckTouchInside() const { return DisableCheckTouchInside; }
    virtual void setDisableCheckTouchInside(bool disable) { DisableCheckTouchInside = disable; }
    // -1 when no touch is tracked.
    virtual int getCurrTouchId() const { return CurrTouchId; }
    // The latest event of the tracked touch; null when none is tracked.
    virtual Touch* getLastTouch() const { return LastTouch.get(); }

    void onEnter() override;
    void onExit() override;

    // The hit test, for a touch in world points. An invisible node is never hit.
    bool skeletonContainsTouch(Touch* touch);
    // Whether `point` (in this node's space) lies inside the outline of the slot's picture:
    // a region's four corners, a bounding box's polygon or a mesh's hull. Points within about
    // a unit of an edge count as on its outer side; a bottom edge is inside, a top edge not.
    bool slotContainsPoint(const Slot& slot, const Vec2& point);
    // The slot picture's axis-aligned box, scaled by this node's scale and placed at its
    // position (the parent's space, for an unrotated node with anchor 0, 0). Zero for an
    // empty slot.
    engine::core::Rect slotBoundingBox(const Slot& slot);

    // One second from now the node leaves its parent, actions and timers stopped. Asking again
    // does not postpone it; a node destroyed earlier takes the pending removal with it.
    void removeSkeletonFromParentWithDelay();
    void scheduledRemoveSkeletonFromParent(float dt);

  protected:
    KOVAS_SkeletonNode();

  private:
    // The slot's outline into vertexScratch; false when it has none to test.
    bool outlineOf(const Slot& slot);
    void resetTouchState();

    std::vector<Vec2> vertexScratch;
    bool noTouchListener = false;
    engine::skeleton::SkeletonAnimation* Skeleton = nullptr;  // the node's child
    engine::core::RefPtr<engine::input::EventListenerTouchOneByOne> touchListener;
    KOVAS_Selector pressedCallback, releaseCallback, cancelledCallback;
    bool IsPressed = false;
    bool Enabled = true;
    bool NotPassThrough = false;
    bool CheckSingleSlots = false;
    bool DisableCheckTouchInside = false;
    int CurrTouchId = -1;
    engine::core::RefPtr<Touch> LastTouch;
};

}  // namespace kovas
