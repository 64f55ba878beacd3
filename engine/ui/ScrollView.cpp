// ScrollView: finger drag, glide and bounce on the frame clock, and the scissor cut.
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/ui/ScrollViewDelegate.h"
#include "engine/ui/ShownOnScreen.h"

namespace engine::ui {

namespace {

// Returns a reference, so a caller can change x or y in place by axis number; settleAxis and
// onTouchMoved write through it.
float& along(core::Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float along(const core::Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

ScrollView* ScrollView::create(const core::Size& viewSize, scene::Node* container) {
    auto* view = new ScrollView();
    return core::autoreleasedOrNull(view, view->initWithViewSize(viewSize, container));
}

// Out of line: the listener's type is only complete here.
ScrollView::~ScrollView() = default;

bool ScrollView::initWithViewSize(const core::Size& viewSize, scene::Node* container) {
    if (!Node::init()) return false;
    setContentSize(viewSize);
    container_ = container ? container : scene::Node::create();
    container_->setAnchorPoint({0.f, 0.f});
    container_->setPosition(0.f, 0.f);
    // The qualified call matters: this class's own addChild forwards to container_, which would
    // make the container a child of itself.
    Node::addChild(container_, 0, container_->getTag());

    listener_ = input::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(false);
    // The handlers run through the virtual methods, so a subclass's overrides are reached.
    listener_->onTouchBegan = [this](input::Touch* t) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](input::Touch* t) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](input::Touch* t) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](input::Touch* t) { onTouchCancelled(t); };
    return true;
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    container_->addChild(child, localZOrder, tag);
}

void ScrollView::setContainerSize(const core::Size& size) {
    container_->setContentSize(size);
}

const core::Size& ScrollView::getContainerSize() const {
    return container_->getContentSize();
}

// --- Offsets ---------------------------------------------------------------------------------

core::Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

core::Vec2 ScrollView::minContainerOffset() const {
    const core::Size& view = getViewSize();
    const core::Size& inner = getContainerSize();
    // For a 100 by 200 view on a 300 by 500 container this gives (-200, -300), and the maximum is
    // (0, 0). For a container 120 high both vertical limits are 80, which pins it to the view's
    // top. On either axis the minimum never exceeds the maximum, as the clamp in settleAxis
    // requires.
    return {std::min(0.f, view.width - inner.width), view.height - inner.height};
}

core::Vec2 ScrollView::maxContainerOffset() const {
    const core::Size& view = getViewSize();
    const core::Size& inner = getContainerSize();
    return {0.f, std::max(0.f, view.height - inner.height)};
}

void ScrollView::setContentOffset(core::Vec2 offset, bool animated) {
    // Drops any leftover glide, which would otherwise carry the content on from the new offset.
    // The offset itself is not clamped: one past an end is brought back by the bounce in update.
    velocity_ = {};
    if (!animated) {
        animating_ = false;
        moveContainer(offset);
        return;
    }
    animating_ = true;
    animationTime_ = 0.f;
    animationFrom_ = getContentOffset();
    animationTo_ = offset;
}

void ScrollView::jumpToTop() {
    // With y pointing up, the container's top edge meets the view's when its y is lowest, while
    // its left edge shows at the highest x.
    setContentOffset({maxContainerOffset().x, minContainerOffset().y});
}

void ScrollView::moveContainer(core::Vec2 offset) {
    // update calls this each frame that no finger holds the view, so the early return keeps the
    // delegate from hearing about frames without movement.
    if (offset == getContentOffset()) return;
    container_->setPosition(offset);
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

bool ScrollView::scrollsAlong(int axis) const {
    if (direction_ == Direction::Both) return true;
    return (axis == 0) == (direction_ == Direction::Horizontal);
}

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (!enabled) stopScrolling();
}

void ScrollView::stopScrolling() {
    touch_ = nullptr;
    velocity_ = {};
    animating_ = false;
}

// --- Life cycle ------------------------------------------------------------------------------

void ScrollView::onEnter() {
    Node::onEnter();
    if (!listener_->isRegistered())
        scene::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener_, this);
    scheduleUpdate();
}

void ScrollView::onExit() {
    // A finger still recorded here would make update return early and onTouchBegan refuse new
    // touches if its end never arrived.
    touch_ = nullptr;
    Node::onExit();
}

// --- Touches ---------------------------------------------------------------------------------

bool ScrollView::onTouchBegan(input::Touch* touch) {
    if (!touchEnabled_ || touch_ || !isShownOnScreen(this)) return false;
    core::Rect view{{}, getViewSize()};
    if (!view.containsPoint(convertToNodeSpace(touch->getLocation()))) return false;
    touch_ = touch;
    lastMoveTime_ = touch->getTimestamp();
    // A finger put down catches the content: both a glide and a running animation stop at once.
    velocity_ = {};
    animating_ = false;
    return true;
}

void ScrollView::onTouchMoved(input::Touch* touch) {
    if (touch != touch_) return;
    core::Vec2 delta =
        convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    core::Vec2 offset = getContentOffset();
    core::Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    for (int axis = 0; axis < 2; ++axis) {
        if (!scrollsAlong(axis)) {
            // The locked axis is cleared in delta too, since the velocity below is computed from
            // it.
            along(delta, axis) = 0.f;
            continue;
        }
        float p = along(offset, axis);
        // Past an end the content follows the finger only part of the way.
        bool pulling = p < along(lo, axis) || p > along(hi, axis);
        // The test uses the position before the step. With the upper end at 0, a content at 10
        // pulled by 8 moves 4, while a step that starts inside the range counts in full even if it
        // crosses the end.
        along(offset, axis) += along(delta, axis) * (pulling ? kPullResistance : 1.f);
    }
    double now = touch->getTimestamp();
    double elapsed = now - lastMoveTime_;
    // Events with nearly the same timestamp would divide by zero or give a huge speed; they still
    // move the content but leave velocity and lastMoveTime_ alone.
    if (elapsed > 1e-4) {
        // Smoothed, so one jittery event does not decide the glide.
        core::Vec2 speed = delta * static_cast<float>(1.0 / elapsed);
        // From rest, a move at 600 points per second gives 480; a second one at the same speed
        // gives 576.
        velocity_ = speed * 0.8f + velocity_ * 0.2f;
        lastMoveTime_ = now;
    }
    moveContainer(offset);
}

void ScrollView::onTouchEnded(input::Touch* touch) {
    if (touch != touch_) return;
    touch_ = nullptr;
    // velocity_ still holds the speed of the last move, however long ago, so the gap since then
    // decides whether it counts.
    if (touch->getTimestamp() - lastMoveTime_ > kGlideMaxPause) velocity_ = {};
}

void ScrollView::onTouchCancelled(input::Touch* touch) {
    if (touch != touch_) return;
    stopScrolling();
}

// --- Frames ----------------------------------------------------------------------------------

void ScrollView::update(float dt) {
    if (touch_) return;
    if (animating_) {
        animationTime_ += dt;
        float t = std::min(1.f, animationTime_ / kAnimationSeconds);
        // Cubic ease-out, fast at first: halfway through the time, 0.875 of the distance is
        // covered.
        float eased = 1.f - (1.f - t) * (1.f - t) * (1.f - t);
        // Cleared before the move, so an animation the delegate starts from its callback is not
        // cancelled here.
        if (t >= 1.f) animating_ = false;
        moveContainer(animationFrom_ + (animationTo_ - animationFrom_) * eased);
        return;
    }
    core::Vec2 offset = getContentOffset();
    // Both axes settle in a local copy first, so the delegate is told at most once a frame.
    for (int axis = 0; axis < 2; ++axis)
        if (scrollsAlong(axis)) settleAxis(axis, dt, offset);
    moveContainer(offset);
}

void ScrollView::settleAxis(int axis, float dt, core::Vec2& offset) {
    float& p = along(offset, axis);
    float& v = along(velocity_, axis);
    float lo = along(minContainerOffset(), axis), hi = along(maxContainerOffset(), axis);
    float edge = std::clamp(p, lo, hi);
    // Within the limits the content glides, and the exponential makes the loss of speed
    // independent of the frame rate.
    if (p == edge) {
        p += v * dt;
        v *= std::exp(-kGlideDecay * dt);
    } else if ((p - edge) * v > 0.f) {
        // Still flying outwards: brake hard, then come back.
        p += v * dt;
        v *= std::exp(-kOvershootDecay * dt);
    } else {
        // Inward speed is discarded and the spring alone brings the content back, so it cannot
        // shoot past the edge. At 40 points out, a 0.1 second frame leaves about 14.7.
        v = 0.f;
        p = edge + (p - edge) * std::exp(-kBounceRate * dt);
        // The exponential only approaches the edge; snapping the last half point ends the bounce.
        if (std::abs(p - edge) < 0.5f) p = edge;
    }
    if (std::abs(v) < kStopSpeed) v = 0.f;
}

// --- Drawing ---------------------------------------------------------------------------------

void ScrollView::visit(render::Renderer& renderer, const core::Mat4& parentTransform,
                       std::uint32_t flags) {
    if (!isVisible()) return;
    // The view's box in the points of the target being drawn into, which is the window's
    // world space or, inside a render texture, the space the visit was given.
    core::Mat4 toTarget = parentTransform * getNodeToParentTransform();
    const core::Size& size = getViewSize();
    core::Rect box;
    bool first = true;
    // All four corners are needed because the transform may rotate the view; the scissor is then
    // the upright box around them.
    for (core::Vec2 corner : {core::Vec2(0.f, 0.f), core::Vec2(size.width, 0.f),
                              core::Vec2(0.f, size.height), core::Vec2(size.width, size.height)}) {
        core::Rect point{toTarget.transformPoint(corner), {}};
        box = first ? point : box.unionWith(point);
        first = false;
    }
    renderer.beginScissor(box);
    Node::visit(renderer, parentTransform, flags);
    renderer.endScissor();
}

bool ScrollView::isWorldPointInView(core::Vec2 world) const {
    core::Vec2 local = convertToNodeSpace(world);
    return core::Rect(core::Vec2(), getViewSize()).containsPoint(local);
}

bool ScrollView::isVisibleThroughScrollViews(const scene::Node* node, core::Vec2 world) {
    // The walk starts at the parent, so a scroll view is not tested against itself, and with
    // nested views the point must lie inside each one. A null node yields true.
    for (const scene::Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (auto* view = dynamic_cast<const ScrollView*>(n);
            view && !view->isWorldPointInView(world))
            return false;
    return true;
}

}  // namespace engine::ui
