// A column (or row) of picture items drawn only inside a scissor rectangle and dragged along
// its axis by the finger, bouncing back when dragged past its ends. A touch that stays inside
// a small box around where it began is a tap; one that leaves it scrolls, and isTap tells the
// item's callback so (the item first touched is still activated). Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/ui/Menu.h"

namespace game {

class ScrollableMenu : public engine::ui::Menu {
  public:
    static constexpr float kBounceSeconds = 0.3f;
    static constexpr float kSpacingFactor = 1.1f;
    static constexpr float kDragThresholdShare = 0.02f;

    // The items become children in this order; nulls are skipped.
    static ScrollableMenu* create(const std::vector<engine::ui::MenuItem*>& items);
    ~ScrollableMenu() override;

    void alignVertically();
    void alignHorizontally();
    // The resting place and bounce target; the visible area first becomes the items' extent
    // around the position before the move (call setScissorRect afterwards for another).
    void setStartPosition(float x, float y);
    // Slides the whole menu to `target` over `seconds`, easing in and out (an entrance). It
    // gives way to the finger: a touch the menu takes stops it where it is; after a drag the
    // strip stays where the finger put it (settling into its range), after a tap it slides on.
    void slideTo(const engine::core::Vec2& target, float seconds);
    bool isSliding() const;
    // Multiplies the items' extent too: call it once, after aligning.
    void setScale(float scale) override;
    using Menu::setScale;

    virtual engine::core::Rect getScissorRect() const { return scissorRect; }
    virtual void setScissorRect(const engine::core::Rect& rect) { scissorRect = rect; }
    virtual engine::core::Size getSize() const { return size; }
    virtual void setSize(const engine::core::Size& newSize) { size = newSize; }
    virtual bool getScrollable() const { return Scrollable; }
    virtual void setScrollable(bool scrollable) { Scrollable = scrollable; }

    bool onTouchBegan(engine::input::Touch* touch) override;
    void onTouchMoved(engine::input::Touch* touch) override;
    void onTouchEnded(engine::input::Touch* touch) override;
    void onTouchCancelled(engine::input::Touch* touch) override;

    void visit(engine::render::Renderer& renderer, const engine::core::Mat4& parentTransform,
               std::uint32_t flags) override;

    bool isVertical() const { return vertical; }
    float getItemSpacing() const { return itemSpacing; }
    engine::core::Vec2 getStartPosition() const { return startPosition; }

    // True since the current (or last) touch began, until it left the threshold box.
    bool isTap = true;

  protected:
    ScrollableMenu() = default;

  private:
    void bounceTo(const engine::core::Vec2& target);
    // The bounce back into range when a drag ends; `cancelled` uses the cancel rule of a row.
    void bounceIntoRange(bool cancelled);
    // At the end of a touch: a slide it stopped goes on after a tap, else the bounce.
    void settle(bool cancelled);

    bool vertical = false;
    engine::core::Vec2 menuStartPosition;
    engine::core::Vec2 touchStartLocation;
    float itemSpacing = 0.f;
    float dragThreshold = 0.f;
    engine::core::Vec2 startPosition;
    engine::core::Rect scissorRect;
    engine::core::Size size;
    bool Scrollable = false;
    // Where the current slide goes, and the slide the finger on the strip stopped.
    engine::core::Vec2 slideTarget;
    std::optional<engine::core::Vec2> stoppedSlide;
    // One finger drives the menu; a second one is refused while it is down.
    const engine::input::Touch* activeTouch = nullptr;
};

}  // namespace game
