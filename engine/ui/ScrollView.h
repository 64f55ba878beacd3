// A window onto a larger container node: the finger drags the container, it glides on after
// release and slows down, and springs back when it was pulled past an end. What lies outside
// the view is cut off with a scissor rectangle. Children are added to the container.
//
// Its listener is tied to the view itself, so the listeners of the container's children (drawn
// above it) see every touch first; it claims touches inside the view without swallowing them
// and never cancels anyone's touch, so a child's tap works as if the view were not there.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine::input {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine::input

namespace engine::ui {

class ScrollViewDelegate;

class ScrollView : public scene::Node {
  public:
    enum class Direction { Vertical, Horizontal, Both };

    // Bounce and glide figures, on the frame clock.
    static constexpr float kGlideDecay = 3.f;         // 1/s: the glide loses speed by e^-3 a second
    static constexpr float kOvershootDecay = 20.f;    // 1/s: speed lost quickly past an end
    static constexpr float kBounceRate = 10.f;        // 1/s: how fast a pulled end springs back
    static constexpr float kStopSpeed = 10.f;         // points/s below which gliding stops
    static constexpr float kPullResistance = 0.5f;    // finger travel that counts past an end
    static constexpr float kAnimationSeconds = 0.3f;  // setContentOffset(…, true)
    // A finger held still this long before lifting leaves no glide.
    static constexpr double kGlideMaxPause = 0.1;

    // `container` null: a plain node. The view's own content size is the view size.
    static ScrollView* create(const core::Size& viewSize, scene::Node* container = nullptr);
    ~ScrollView() override;

    void setViewSize(const core::Size& size) { setContentSize(size); }
    const core::Size& getViewSize() const { return getContentSize(); }
    scene::Node* getContainer() const { return container_; }
    // The size of what scrolls.
    void setContainerSize(const core::Size& size);
    const core::Size& getContainerSize() const;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    // The container's position in the view. Vertically it rests between showing its top
    // (view height − container height) and its bottom (0); a container lower than the view
    // stays at its top.
    core::Vec2 getContentOffset() const;
    void setContentOffset(core::Vec2 offset, bool animated = false);
    core::Vec2 minContainerOffset() const;
    core::Vec2 maxContainerOffset() const;
    // Shows the top of the container (and its left edge), without animation.
    void jumpToTop();

    // Off: touches do not scroll, and any scrolling stops.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Halts the glide and any animation; a pulled end still springs back.
    void stopScrolling();
    bool isDragging() const { return touch_ != nullptr; }

    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }
    input::EventListenerTouchOneByOne* getTouchListener() const { return listener_; }

    // Whether a point in world points falls inside the view's window on its content.
    bool isWorldPointInView(core::Vec2 world) const;
    // False when `node` sits in a scroll view and `world` lies outside that view: the part of
    // the content scrolled out of sight must not take taps. Touch objects ask this in their
    // hit test.
    static bool isVisibleThroughScrollViews(const scene::Node* node, core::Vec2 world);

    // Into the container.
    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;

    // The listener calls these; overrides chain to the base. One finger scrolls at a time.
    virtual bool onTouchBegan(input::Touch* touch);
    virtual void onTouchMoved(input::Touch* touch);
    virtual void onTouchEnded(input::Touch* touch);
    virtual void onTouchCancelled(input::Touch* touch);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(render::Renderer& renderer, const core::Mat4& parentTransform,
               std::uint32_t flags) override;

  protected:
    ScrollView() = default;
    bool initWithViewSize(const core::Size& viewSize, scene::Node* container);

  private:
    void moveContainer(core::Vec2 offset);
    // One axis of a frame's glide and bounce; `axis` 0 is x.
    void settleAxis(int axis, float dt, core::Vec2& offset);
    bool scrollsAlong(int axis) const;

    scene::Node* container_ = nullptr;  // a child, so owned by the view
    core::RefPtr<input::EventListenerTouchOneByOne> listener_;
    ScrollViewDelegate* delegate_ = nullptr;
    Direction direction_ = Direction::Vertical;
    bool touchEnabled_ = true;

    const input::Touch* touch_ = nullptr;
    double lastMoveTime_ = 0.0;
    core::Vec2 velocity_;  // points per second

    bool animating_ = false;
    float animationTime_ = 0.f;
    core::Vec2 animationFrom_, animationTo_;
};

}  // namespace engine::ui
