// MenuItem: selection flags and activation.
#include "engine/ui/MenuItem.h"

namespace engine::ui {

bool MenuItem::initWithCallback(Callback callback) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item (a page closing from its own button).
    core::RefPtr<MenuItem> keep(this);
    Callback callback = callback_;
    callback(this);
}

}  // namespace engine::ui
