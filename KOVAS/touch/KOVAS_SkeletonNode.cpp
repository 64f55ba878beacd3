// Loading the skeleton and seating it in the node's space; the node's touch listener, hit
// tests over slot outlines, and the delayed removal.
#include "KOVAS/touch/KOVAS_SkeletonNode.h"

#include <algorithm>
#include <cmath>

#include "KOVAS/touch/KOVAS_OwnTouchListener.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace kovas {

namespace {

// Shows a skeleton animation as a tappable node that follows one touch at a time. Creation loads
// the skeleton and seats it at the node's origin, so touch points converted to node space can be
// compared with its geometry directly. Entering the stage registers the listener, and leaving it
// forgets the current touch. A press is taken only on the skeleton's bounds or, when single slots
// are checked, on one of their outlines. The tracked touch's id ties the later move, end and
// cancel calls to that press.
constexpr const char* kTag = "skeleton";
constexpr const char* kRemovalKey = "KOVAS_SkeletonNode.remove";

// The signed area test of one polygon edge against the point, truncated toward zero as the
// winding rule wants; done in double so a huge product cannot overflow an integer.
double edgeSide(engine::core::Vec2 a, engine::core::Vec2 b, engine::core::Vec2 p) {
    // Positive when p lies left of the way from a to b: for a (10,0), b (10,10) and p (4,5) it is
    // 5 * 0 - 10 * (4 - 10) = 60.
    return std::trunc((static_cast<double>(p.y) - a.y) * (static_cast<double>(b.x) - a.x) -
                      (static_cast<double>(b.y) - a.y) * (static_cast<double>(p.x) - a.x));
}

}  // namespace

using engine::scene::Director;

KOVAS_SkeletonNode::KOVAS_SkeletonNode() {
    // Room for the usual outline is set aside once, since hit tests refill this buffer for slot
    // after slot.
    vertexScratch.reserve(kScratchPoints);
    // Made here rather than on entering the stage, so setNotPassThrough can be called at any time
    // after construction.
    touchListener = createOwnTouchListener(this);
}

KOVAS_SkeletonNode::~KOVAS_SkeletonNode() {
    releaseOwnTouchListener(touchListener.get());
}

// --- Creation ----------------------------------------------------------------------------------

KOVAS_SkeletonNode* KOVAS_SkeletonNode::create(const std::string& skeletonFile,
                                               const std::string& atlasFile) {
    return create(skeletonFile, atlasFile, false);
}

KOVAS_SkeletonNode* KOVAS_SkeletonNode::create(const std::string& skeletonFile,
                                               const std::string& atlasFile, bool noTouchListener) {
    auto* node = new KOVAS_SkeletonNode();
    return engine::core::autoreleasedOrNull(
        node, node->initWithJson(skeletonFile, atlasFile, noTouchListener));
}

KOVAS_SkeletonNode* KOVAS_SkeletonNode::createWithBinary(const std::string& skeletonFile,
                                                         const std::string& atlasFile) {
    return createWithBinary(skeletonFile, atlasFile, false);
}

KOVAS_SkeletonNode* KOVAS_SkeletonNode::createWithBinary(const std::string& skeletonFile,
                                                         const std::string& atlasFile,
                                                         bool noTouchListener) {
    auto* node = new KOVAS_SkeletonNode();
    return engine::core::autoreleasedOrNull(
        node, node->initWithBinary(skeletonFile, atlasFile, noTouchListener));
}

bool KOVAS_SkeletonNode::initWithJson(const std::string& skeletonFile,
                                      const std::string& atlasFile) {
    return initWithJson(skeletonFile, atlasFile, false);
}

bool KOVAS_SkeletonNode::initWithJson(const std::string& skeletonFile, const std::string& atlasFile,
                                      bool noTouch) {
    // Only remembered here; onEnter reads it when deciding whether to register the listener.
    noTouchListener = noTouch;
    Skeleton =
        engine::skeleton::SkeletonAnimation::createWithJsonFile(skeletonFile, atlasFile, 1.f);
    // Without a skeleton the node fails to initialise and create returns null.
    if (!Skeleton) return false;
    // Lets the node's opacity reach the skeleton, which is its child.
    setCascadeOpacityEnabled(true);
    setup();
    addChild(Skeleton);
    return true;
}

bool KOVAS_SkeletonNode::initWithBinary(const std::string& skeletonFile,
                                        const std::string& atlasFile) {
    return initWithBinary(skeletonFile, atlasFile, false);
}

// Always fails with a logged error, so createWithBinary returns null for every file and callers
// must be ready for it.
bool KOVAS_SkeletonNode::initWithBinary(const std::string& skeletonFile, const std::string&,
                                        bool noTouch) {
    noTouchListener = noTouch;
    engine::core::logError(engine::core::LogCode::SkeletonInvalid, kTag,
                           skeletonFile + ": binary skeletons are not supported, export as JSON");
    return false;
}

bool KOVAS_SkeletonNode::setup() {
    if (!Skeleton) return false;
    // With the anchor and position at zero and a scale of 1, skeleton coordinates equal node
    // coordinates. The hit tests rely on this, so moving or scaling the skeleton itself would
    // shift its touch area.
    Skeleton->setAnchorPoint({0.f, 0.f});
    Skeleton->setPosition(0.f, 0.f);
    Skeleton->setScale(1.f);
    return true;
}

// --- Callbacks and flags -----------------------------------------------------------------------

void KOVAS_SkeletonNode::setSelectorPressed(Ref* target, KOVAS_SenderMethod method) {
    pressedCallback = {target, method};
}

void KOVAS_SkeletonNode::setSelectorReleased(Ref* target, KOVAS_SenderMethod method) {
    releaseCallback = {target, method};
}

void KOVAS_SkeletonNode::setSelectorCancelled(Ref* target, KOVAS_SenderMethod method) {
    cancelledCallback = {target, method};
}

// These three do nothing here; the touch handlers call each one right after the matching
// selector's turn.
void KOVAS_SkeletonNode::eventPressedInternal(Touch*) {}
void KOVAS_SkeletonNode::eventReleasedInternal(Touch*) {}
void KOVAS_SkeletonNode::eventCancelledInternal(Touch*) {}

void KOVAS_SkeletonNode::setNotPassThrough(bool notPassThrough) {
    NotPassThrough = notPassThrough;
    // Passed on at once for a node already on stage; onEnter applies the stored flag again.
    touchListener->setSwallowTouches(notPassThrough);
}

// --- Stage -------------------------------------------------------------------------------------

void KOVAS_SkeletonNode::onEnter() {
    // A registration by the drawing order survives leaving the stage; it is not made twice.
    if (!noTouchListener && !touchListener->isRegistered())
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            touchListener.get(), this);
    touchListener->setSwallowTouches(NotPassThrough);
    Node::onEnter();
}

// A touch still held at this moment fires neither the release nor the cancel selector; its later
// events no longer match the tracked id and are ignored.
void KOVAS_SkeletonNode::onExit() {
    Node::onExit();
    // Off stage the listener hears nothing more of the touch it tracked; back on stage the
    // node must take new ones.
    resetTouchState();
}

// --- Hit test ----------------------------------------------------------------------------------

bool KOVAS_SkeletonNode::skeletonContainsTouch(Touch* touch) {
    if (!isVisible() || !Skeleton) return false;
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    if (!CheckSingleSlots) {
        const engine::core::Rect box = Skeleton->getSkeletonBounds();
        // Empty bounds take no touch, so a skeleton with nothing to show cannot be pressed.
        return box.size.width > 0.f && box.size.height > 0.f && box.containsPoint(point);
    }
    for (const Slot& slot : Skeleton->getSkeleton().slots())
        if (slotContainsPoint(slot, point)) return true;
    return false;
}

// Fills the shared vertexScratch with the slot's points, which stay there only until the next
// call. Two points are enough for a bounding box, though the winding test can never find a point
// inside them.
bool KOVAS_SkeletonNode::outlineOf(const Slot& slot) {
    if (!Skeleton || !slot.attachment) return false;
    Skeleton->getSkeleton().worldVertices(slot, vertexScratch);
    return vertexScratch.size() >= 2;
}

bool KOVAS_SkeletonNode::slotContainsPoint(const Slot& slot, const Vec2& point) {
    if (!outlineOf(slot)) return false;
    // Counts upward edges to the right of the point as +1 and downward ones as -1. In the square
    // (0,0), (10,0), (10,10), (0,10), the point (5,5) meets only the right edge and gets 1, so it
    // is inside; (-5,5) meets both sides and gets 0; (15,5) meets neither.
    int winding = 0;
    const std::size_t n = vertexScratch.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The modulo joins the last point back to the first, which closes the outline.
        const Vec2 a = vertexScratch[i], b = vertexScratch[(i + 1) % n];
        // One end is compared with <= and the other with >, so a corner exactly at the point's
        // height is not counted for both of its edges, and level edges are skipped.
        if (a.y <= point.y) {
            if (b.y > point.y && edgeSide(a, b, point) > 0) ++winding;
        } else if (b.y <= point.y && edgeSide(a, b, point) < 0) {
            --winding;
        }
    }
    return winding != 0;
}

// Gives the box in the parent's space, worked out from the node's position and scale alone; a slot
// without an outline gives an empty one. Points from x 10 to 30 with scale 2 and position 100 give
// a left edge of 120 and a width of 40.
engine::core::Rect KOVAS_SkeletonNode::slotBoundingBox(const Slot& slot) {
    if (!outlineOf(slot)) return {};
    const float sx = getScaleX(), sy = getScaleY();
    float x0 = vertexScratch[0].x * sx, x1 = x0, y0 = vertexScratch[0].y * sy, y1 = y0;
    for (const Vec2& v : vertexScratch) {
        // Taking the minimum and maximum after scaling keeps the width positive when the node is
        // mirrored by a negative scale.
        x0 = std::min(x0, v.x * sx), x1 = std::max(x1, v.x * sx);
        y0 = std::min(y0, v.y * sy), y1 = std::max(y1, v.y * sy);
    }
    const Vec2 at = getPosition();
    return {at.x + x0, at.y + y0, x1 - x0, y1 - y0};
}

// --- Touches -----------------------------------------------------------------------------------

bool KOVAS_SkeletonNode::onTouchBegan(Touch* touch) {
    // An id of -1 means no touch is tracked; a second finger is refused until the first ends.
    if (CurrTouchId != -1 || !Enabled || !skeletonContainsTouch(touch)) return false;
    // A callback may take the node off stage (a popped balloon); it must outlive this call.
    engine::core::RefPtr<KOVAS_SkeletonNode> keep(this);
    LastTouch = touch;
    CurrTouchId = touch->getID();
    pressedCallback.fire(this);
    eventPressedInternal(touch);
    IsPressed = true;
    return true;
}

void KOVAS_SkeletonNode::onTouchMoved(Touch* touch) {
    if (touch->getID() != CurrTouchId) return;
    LastTouch = touch;
    // Sliding off clears the flag and sliding back does not set it again. The release selector
    // does not look at it and goes by where the touch ends.
    if (!skeletonContainsTouch(touch)) IsPressed = false;
}

void KOVAS_SkeletonNode::onTouchEnded(Touch* touch) {
    if (touch->getID() != CurrTouchId) return;
    engine::core::RefPtr<KOVAS_SkeletonNode> keep(this);
    // Lifting outside the skeleton skips the release selector unless the inside check is disabled;
    // the internal step and the reset still run.
    if (DisableCheckTouchInside || skeletonContainsTouch(touch)) releaseCallback.fire(this);
    eventReleasedInternal(touch);
    resetTouchState();
}

void KOVAS_SkeletonNode::onTouchCancelled(Touch* touch) {
    if (touch->getID() != CurrTouchId) return;
    engine::core::RefPtr<KOVAS_SkeletonNode> keep(this);
    cancelledCallback.fire(this);
    eventCancelledInternal(touch);
    resetTouchState();
}

void KOVAS_SkeletonNode::resetTouchState() {
    IsPressed = false;
    // Back to the free value that onTouchBegan tests; without it the node would refuse every later
    // touch.
    CurrTouchId = -1;
    LastTouch = nullptr;
}

// --- Delayed removal ---------------------------------------------------------------------------

void KOVAS_SkeletonNode::removeSkeletonFromParentWithDelay() {
    // The timer belongs to this node: its destruction or cleanup cancels it.
    scheduleOnce([this](float dt) { scheduledRemoveSkeletonFromParent(dt); }, kRemovalDelay,
                 kRemovalKey);
}

void KOVAS_SkeletonNode::scheduledRemoveSkeletonFromParent(float) {
    // The parent may hold the last reference, so this one keeps the node alive until the removal
    // has returned.
    engine::core::RefPtr<KOVAS_SkeletonNode> keep(this);
    removeFromParentAndCleanup(true);
}

}  // namespace kovas
