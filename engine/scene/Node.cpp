/*
 * Keeps a tree of retained children and turns it into transforms, draw calls and life-cycle calls.
 * Transform setters only mark the cached local matrix stale, and a new child order waits for the
 * next visit, while opacity and colour changes are pushed down through cascading nodes at once.
 * Actions, timers and input listeners are held by the Director's managers under the node's
 * pointer: onEnter resumes them and onExit pauses them. Cleanup drops actions and timers, and the
 * destructor also has the event dispatcher forget the node.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/RedrawRequest.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Grid.h"
#include "engine/scene/Scene.h"

namespace engine::scene {

using core::AffineTransform;
using core::Mat4;
using core::Rect;
using core::Vec2;

namespace {

// Shared by every node so that "added later" is well defined across parents.
std::uint64_t g_arrivalCounter = 0;

core::Scheduler& scheduler() {
    return Director::getInstance().getScheduler();
}
actions::ActionManager& actionManager() {
    return Director::getInstance().getActionManager();
}

}  // namespace

Node* Node::create() {
    auto* node = new Node();
    return core::autoreleasedOrNull(node, node->init());
}

Node::Node() = default;

Node::~Node() {
    // A child may outlive its parent if someone else retains it, so its parent link is cleared
    // before this node's reference is given up.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    // The managers know this node by pointer, and the update timer captures it, so its entries
    // must go before the memory does.
    if (Director::hasInstance()) {
        Director& director = Director::getInstance();
        director.getActionManager().removeAllActionsFromTarget(this);
        director.getScheduler().unscheduleAllForTarget(this);
        director.getEventDispatcher().forgetNode(this);
    }
}

// --- Hierarchy ---------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // The child's stored z is used, so a setLocalZOrder made before adding still counts. The null
    // test is needed because the child is read before the last overload can reject it.
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    assert(child && !child->parent_ && child != this);
    // With asserts compiled out, a null child, the node itself or a child that already has a
    // parent is ignored. To move a child, remove it from its old parent first.
    if (!child || child->parent_ || child == this) return;
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, localZOrder);
    // The child's displayed values are worked out again from this parent's, as they may have been
    // set while it had none.
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    // onEnter sets running_ before it walks a copy of the children, so a child added during that
    // walk is not in the copy and is entered here instead.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    core::RedrawRequest::request();
    child->localZOrder_ = z;
    // A new number on each insert puts the child after its siblings of equal z, so it is drawn
    // over them.
    child->orderOfArrival_ = ++g_arrivalCounter;
    children_.push_back(child);
    reorderDirty_ = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // Exit while the parent link is intact: panels hand the Back key back in onExit.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the actions and timers survive, paused by onExit, and go on when the node is
    // entered again.
    if (cleanup) child->cleanup();
    core::RedrawRequest::request();
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    // Comes last because this may be the final reference and destroy the child.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Exit callbacks may touch the list; detach from the back on a stable copy.
    while (!children_.empty())
        detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent's release may destroy this node, so a caller without its own reference must not
    // touch it afterwards.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    assert(child && child->parent_ == this);
    core::RedrawRequest::request();
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++g_arrivalCounter;
    // The list itself is not moved here; until the next sort getChildren still returns the old
    // order.
    reorderDirty_ = true;
}

Node* Node::getChildByTag(int tag) const {
    // The first match in current list order wins. Untagged nodes hold kInvalidTag, so asking for
    // -1 finds the first untagged child.
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_)
        node = node->parent_;
    // The root of a detached subtree is usually a plain node; the cast then gives null.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::setLocalZOrder(int z) {
    // Going through the parent marks its order for sorting. Without a parent the value is only
    // stored, for addChild to pick up.
    if (parent_)
        parent_->reorderChild(this, z);
    else
        localZOrder_ = z;
}

void Node::sortAllChildren() {
    if (!reorderDirty_) return;
    // Sorts by z, then by arrival. Children given as (z, arrival) of (1, 5), (0, 9), (1, 7) end up
    // as (0, 9), (1, 5), (1, 7).
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

// --- Transform ---------------------------------------------------------------------------

void Node::markTransformDirty() {
    // Descendants need no mark: each node caches only its transform to its parent, and world
    // transforms are multiplied together on request.
    transformDirty_ = true;
    core::RedrawRequest::request();
}

void Node::setPosition(const Vec2& position) {
    if (position == position_) return;
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const core::Size& size) {
    // Size enters the transform through the anchor, which is a fraction of it: at anchor (0.5,
    // 0.5), going from 100 to 200 wide moves the anchor from x 50 to x 100.
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float sx, float sy) {
    if (sx == scaleX_ && sy == scaleY_) return;
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    setScale(sx, scaleY_);
}
void Node::setScaleY(float sy) {
    setScale(scaleX_, sy);
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
    markTransformDirty();
}

void Node::setAdditionalTransform(const Mat4& transform) {
    additional_ = transform;
    hasAdditional_ = true;
    markTransformDirty();
}

void Node::clearAdditionalTransform() {
    hasAdditional_ = false;
    markTransformDirty();
}

Mat4 Node::getNodeToParentTransform() const {
    // The cache is rebuilt on the first call after a change, even though the method is const.
    if (!transformDirty_) return transform_;
    // p' = position + R * K * S * (p - anchor); y is up, so a clockwise turn by r maps
    // (x, y) to (x cos r + y sin r, -x sin r + y cos r).
    Vec2 anchor = ignoreAnchor_ ? Vec2() : getAnchorPointInPoints();
    float r = core::degreesToRadians(rotation_);
    float cr = std::cos(r), sr = std::sin(r);
    // Skew is a shear by the tangent: at skewX 45, kx is 1 and a point moves right by its scaled
    // y.
    float kx = std::tan(core::degreesToRadians(skewX_));
    float ky = std::tan(core::degreesToRadians(skewY_));
    // K * S: columns (sx, ky*sx) and (kx*sy, sy).
    float ks_a = scaleX_, ks_b = ky * scaleX_, ks_c = kx * scaleY_, ks_d = scaleY_;
    // At rotation 90 with no scale or skew this gives a 0, b -1, c 1, d 0, so (1, 0) goes to (0,
    // -1), a clockwise quarter turn.
    AffineTransform local{cr * ks_a + sr * ks_b,
                          -sr * ks_a + cr * ks_b,
                          cr * ks_c + sr * ks_d,
                          -sr * ks_c + cr * ks_d,
                          0.f,
                          0.f};
    Mat4 m;
    if (hasAdditional_) {
        // Read from the right: the anchor goes to the origin, the local turn and scale apply, then
        // the extra transform, then the move to the position. The extra transform therefore turns
        // the node about its anchor.
        m = Mat4::translation(position_.x, position_.y, 0) * additional_ * Mat4::fromAffine(local) *
            Mat4::translation(-anchor.x, -anchor.y, 0);
    } else {
        // Chosen so that the anchor lands on the position. With position (100, 50), anchor (20,
        // 10) and scale 2, t is (60, 30), and the anchor maps to (40 + 60, 20 + 30).
        Vec2 t = position_ - Vec2(local.a * anchor.x + local.c * anchor.y,
                                  local.b * anchor.x + local.d * anchor.y);
        local.tx = t.x;
        local.ty = t.y;
        m = Mat4::fromAffine(local);
    }
    transform_ = m;
    transformDirty_ = false;
    return m;
}

AffineTransform Node::getNodeToParentAffineTransform() const {
    return getNodeToParentTransform().toAffine();
}

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 m = getNodeToParentTransform();
    // Each ancestor multiplies on the left, so the node's own transform applies first and the
    // root's last. The product is not cached, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_)
        m = p->getNodeToParentTransform() * m;
    return m;
}

AffineTransform Node::getNodeToWorldAffineTransform() const {
    return getNodeToWorldTransform().toAffine();
}

AffineTransform Node::getWorldToNodeAffineTransform() const {
    return getNodeToWorldAffineTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    return getWorldToNodeAffineTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return getNodeToWorldTransform().transformPoint(local);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    // The anchor counts here even when the node ignores it for positioning. For a 100 x 40 node
    // anchored at its middle, the centre comes out as (0, 0).
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    // Only the node's own content size counts; children that reach outside it do not widen the
    // box.
    return getNodeToParentAffineTransform().apply(Rect(Vec2(), contentSize_));
}

// --- Appearance ----------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    if (visible != visible_) core::RedrawRequest::request();
    visible_ = visible;
}

void Node::setOpacity(std::uint8_t opacity) {
    realOpacity_ = opacity;
    // 255 is the neutral factor, used when there is no parent or the parent does not cascade.
    std::uint8_t parentOpacity =
        parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    // Integer division rounds down: 128 under a parent at 128 gives 16384 / 255, so 64. A factor
    // of 255 leaves the value unchanged.
    const auto displayed = static_cast<std::uint8_t>(realOpacity_ * parentOpacity / 255);
    if (displayed != displayedOpacity_) core::RedrawRequest::request();
    displayedOpacity_ = displayed;
    propagateOpacity();
}

void Node::propagateOpacity() {
    // The cascade stops at a node that has it off, so that node dims itself but not its children.
    if (!cascadeOpacity_) return;
    for (Node* child : children_)
        child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    if (enabled) {
        propagateOpacity();
    } else {
        // Children are worked out again with the neutral factor, which brings back their own
        // opacity.
        for (Node* child : children_)
            child->updateDisplayedOpacity(255);
    }
}

void Node::setColor(const core::Color3B& color) {
    realColor_ = color;
    core::Color3B parentColor =
        parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : core::Color3B::white();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const core::Color3B& parent) {
    // White is neutral, as each channel is scaled by parent / 255: red 200 under a parent's 128
    // becomes 100.
    const core::Color3B displayed = {static_cast<std::uint8_t>(realColor_.r * parent.r / 255),
                                     static_cast<std::uint8_t>(realColor_.g * parent.g / 255),
                                     static_cast<std::uint8_t>(realColor_.b * parent.b / 255)};
    if (displayed != displayedColor_) core::RedrawRequest::request();
    displayedColor_ = displayed;
    propagateColor();
}

void Node::propagateColor() {
    if (!cascadeColor_) return;
    for (Node* child : children_)
        child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    if (enabled) {
        propagateColor();
    } else {
        // As with opacity, the neutral value takes this node's tint off its children.
        for (Node* child : children_)
            child->updateDisplayedColor(core::Color3B::white());
    }
}

// --- Life cycle ----------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so actions and timers this node starts from here on are not
    // added paused.
    running_ = true;
    resume();
    // A child may remove siblings while entering; walk a retained copy.
    std::vector<core::RefPtr<Node>> children(children_.begin(), children_.end());
    // The copy keeps removed siblings alive, and the parent test skips those that an earlier one
    // took out.
    for (Node* child : children)
        if (child->parent_ == this) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<core::RefPtr<Node>> children(children_.begin(), children_.end());
    for (Node* child : children)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<core::RefPtr<Node>> children(children_.begin(), children_.end());
    for (Node* child : children)
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    // This node is paused and no longer running before its children get onExit, so a child added
    // to it during the walk is not entered.
    pause();
    running_ = false;
    std::vector<core::RefPtr<Node>> children(children_.begin(), children_.end());
    for (Node* child : children)
        if (child->parent_ == this) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<core::RefPtr<Node>> children(children_.begin(), children_.end());
    // There is no parent test here, so a child detached during the walk still loses its actions
    // and timers. Listeners are not touched.
    for (Node* child : children)
        child->cleanup();
}

// --- Drawing ---------------------------------------------------------------------------------

void Node::visit(render::Renderer& renderer, const Mat4& parentTransform, std::uint32_t flags) {
    // Hides the whole subtree, as children are only visited from here. Actions and timers do not
    // depend on it and keep running.
    if (!visible_) return;
    Mat4 transform = parentTransform * getNodeToParentTransform();
    // A gridded node is drawn at its local place into the grid's picture, which then shows
    // where the node stands.
    if (grid_ && grid_->begin(renderer)) {
        // Identity is passed because end() applies the node's transform to the finished picture;
        // using it here too would apply it twice.
        visitPicture(renderer, Mat4::identity(), flags);
        grid_->end(renderer, transform);
        return;
    }
    // Also reached when begin() returns false, so a node whose grid has no picture is drawn the
    // plain way.
    visitPicture(renderer, transform, flags);
}

void Node::setGrid(Grid* grid) {
    core::RedrawRequest::request();
    grid_ = grid;
}

void Node::visitPicture(render::Renderer& renderer, const Mat4& transform, std::uint32_t flags) {
    // Both loops rely on sorted children. With z of -1, 0 and 2, the first loop stops at index 1,
    // the node draws itself, and the second loop goes on from there.
    sortAllChildren();
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(renderer, transform, flags);
    draw(renderer, transform, flags);
    for (; i < children_.size(); ++i)
        children_[i]->visit(renderer, transform, flags);
}

void Node::draw(render::Renderer&, const Mat4&, std::uint32_t) {}

// --- Actions -------------------------------------------------------------------------------

actions::Action* Node::runAction(actions::Action* action) {
    // The last argument adds the action paused while the node is off stage; resume() in onEnter
    // starts it. Timers below follow the same rule.
    actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}
void Node::stopAction(actions::Action* action) {
    // Only the action is passed, not this node, unlike the lookup by tag below.
    actionManager().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager().removeActionByTag(tag, this);
}

actions::Action* Node::getActionByTag(int tag) const {
    return actionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// --- Timers --------------------------------------------------------------------------------

void Node::scheduleUpdate(int priority) {
    // The callback goes through the virtual update(), so a subclass only overrides that. It holds
    // a bare pointer, which the destructor's unscheduling keeps from outliving the node.
    scheduler().scheduleUpdate(
        this, priority, [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, core::Scheduler::kRepeatForever, 0.f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    // A timer is identified by this node together with the key, so two nodes can use the same key.
    scheduler().schedule(this, key, std::move(callback), interval, repeat, delay, !running_);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    scheduler().scheduleOnce(this, key, std::move(callback), delay, !running_);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(this, key);
}
void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}
bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(this, key);
}

void Node::pause() {
    // Children are not named here; on leaving the stage each is paused by its own onExit.
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
    Director::getInstance().getEventDispatcher().pauseEventListenersForTarget(this, false);
}

void Node::resume() {
    // onEnter calls this too, so a node paused by hand runs again after it leaves and re-enters
    // the stage.
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
    Director::getInstance().getEventDispatcher().resumeEventListenersForTarget(this, false);
}

}  // namespace engine::scene
