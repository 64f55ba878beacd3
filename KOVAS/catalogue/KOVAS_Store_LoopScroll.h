// The catalogue's banner strip: five banners on show in an endless ring, the middle one
// centred. It steps to the next banner by itself every few seconds, follows a dragging finger,
// snaps to the banner nearest the middle when the finger lifts, and steps once per quick
// swipe, either way. Idle with fewer than two banners. Main thread only; the panel installs
// the banners' actions.
#pragma once

#include <array>
#include <vector>

#include "KOVAS/promotion/KOVAS_Store_Config.h"
#include "engine/core/Ref.h"
#include "engine/input/SwipeGestureRecognizer.h"
#include "engine/scene/Node.h"

namespace engine::input {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine::input

namespace kovas {

class KOVAS_KidsControlButton2;

class KOVAS_Store_LoopScroll : public engine::scene::Node {
  public:
    static constexpr int kAutoMoveTag = 100;
    static constexpr int kSlideTag = 101;
    static constexpr float kFirstWaitSeconds = 3.f;
    static constexpr float kAutoMoveSeconds = 4.f;
    static constexpr float kAutoSlideSeconds = 0.65f;
    static constexpr float kSnapSeconds = 0.2f;
    // The ring holds at least this many banners, repeating the catalogue's.
    static constexpr std::size_t kMinObjects = 5;
    static constexpr std::size_t kTitleKeep = 52, kTitleLongest = 55;

    // Null when no banner has a picture. `config` must outlive the carousel: each banner keeps
    // its entry as user data.
    static KOVAS_Store_LoopScroll* create(const engine::core::Rect& rect,
                                          const KOVAS_Store_Config& config, bool usingDefault);
    ~KOVAS_Store_LoopScroll() override;

    // The ring, in order; a copy.
    std::vector<KOVAS_KidsControlButton2*> getObjects() const { return objects; }
    // Catalogue banners with a picture, before repetition.
    int getObjectCount() const { return objectCount; }
    int getCurrentIndex() const { return currentIndex; }
    // Far left, left, centre, right, far right.
    const std::array<KOVAS_KidsControlButton2*, 5>& getShown() const { return shown; }
    bool isTouching() const { return touching; }

    void setupPlaceHolder();
    void waitForAutoMove();
    void startAutoMove();
    void stopAutoMove();
    void animatePlaceHolders();
    void movePlaceHolders(float dx, float seconds);
    void incrementCurrentObjectIndex();
    void decrementCurrentObjectIndex();
    void centerPlaceHolders();
    void didSwipe(engine::input::SwipeGestureRecognizer::Direction direction);
    // The banners' press action: remembers the banner under the dragging finger.
    void pressedButton(engine::core::Ref* sender);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

  private:
    enum Slot { FarLeft, Left, Centre, Right, FarRight };

    KOVAS_Store_LoopScroll() = default;
    bool initWithRect(const engine::core::Rect& rect, const KOVAS_Store_Config& config,
                      bool usingDefault);
    KOVAS_KidsControlButton2* createBanner(const KOVAS_Store_Config::Banner& banner,
                                           bool usingDefault);
    KOVAS_KidsControlButton2* object(int index) const;
    // Shows `banner` with its top at the usual height, a gap beside `neighbour`.
    void placeBeside(KOVAS_KidsControlButton2* banner, const KOVAS_KidsControlButton2* neighbour,
                     bool onTheRight);
    void stopSlides();
    void moveShownBy(float dx);

    bool onTouchBegan(engine::input::Touch* touch);
    void onTouchMoved(engine::input::Touch* touch);
    void onTouchEnded(engine::input::Touch* touch);

    engine::core::Rect rect;
    std::vector<KOVAS_KidsControlButton2*> objects;  // children
    std::array<KOVAS_KidsControlButton2*, 5> shown{};
    int objectCount = 0;
    int currentIndex = 0;
    bool touching = false;
    int touchId = -1;
    float touchStartX = 0.f;
    KOVAS_KidsControlButton2* pressed = nullptr;
    bool swiped = false;
    engine::core::RefPtr<engine::input::EventListenerTouchOneByOne> listener;
};

}  // namespace kovas
