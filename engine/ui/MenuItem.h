// One entry of a Menu: it can be selected while a finger is on it, activated when the finger
// is lifted on it, and switched off. Activation runs the callback with the item as sender.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine::ui {

class MenuItem : public scene::Node {
  public:
    using Callback = std::function<void(core::Ref* sender)>;

    void setCallback(Callback callback) { callback_ = std::move(callback); }

    // Overrides chain to the base, which keeps the flags.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Runs the callback if the item is enabled.
    virtual void activate();
    bool isSelected() const { return selected_; }

    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The content rectangle in this item's space: where a touch hits it.
    core::Rect rect() const { return {{}, getContentSize()}; }

  protected:
    MenuItem() = default;
    bool initWithCallback(Callback callback);

  private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace engine::ui
