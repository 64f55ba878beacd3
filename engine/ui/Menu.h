// A layer of menu items with its own swallowing touch listener: a finger that goes down on a
// visible, enabled item selects it, moving re-targets the selection, lifting the finger
// activates the selected item and cancelling only unselects it. One finger at a time.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"

namespace engine::input {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine::input

namespace engine::ui {

class Menu : public scene::Layer {
  public:
    enum class State { Waiting, TrackingTouch };

    static Menu* create();
    // The items become children in this order; nulls are skipped.
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    ~Menu() override;

    // A switched-off menu claims no touch.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    State getState() const { return state_; }
    // The item under the finger being tracked, or null.
    MenuItem* getSelectedItem() const { return selectedItem_; }
    input::EventListenerTouchOneByOne* getTouchListener() const { return listener_; }

    // The listener calls these. Overrides chain to the base. Began claims the touch only when
    // it lands on an item; a subclass may claim more by answering true itself.
    virtual bool onTouchBegan(input::Touch* touch);
    virtual void onTouchMoved(input::Touch* touch);
    virtual void onTouchEnded(input::Touch* touch);
    virtual void onTouchCancelled(input::Touch* touch);

    void onEnter() override;
    void onExit() override;

  protected:
    Menu() = default;
    bool initWithItems(const std::vector<MenuItem*>& items);
    // The topmost visible, enabled item child under a world point, or null.
    MenuItem* itemForTouch(input::Touch* touch);

  private:
    void select(MenuItem* item);
    // Unselects and forgets the tracked item.
    void stopTracking();

    core::RefPtr<input::EventListenerTouchOneByOne> listener_;
    State state_ = State::Waiting;
    const input::Touch* trackedTouch_ = nullptr;
    // Retained while tracked, so an item removed under the finger is still safe to unselect.
    core::RefPtr<MenuItem> selectedItem_;
    bool enabled_ = true;
};

}  // namespace engine::ui
