// Key presses and releases with their key code (kKeyBack = 6 is the Back key). Every active
// keyboard listener gets every key: a panel takes the Back key by switching its page's
// listener off, not by swallowing.
#pragma once

#include <functional>

#include "engine/input/EventListener.h"

namespace engine::input {

class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create() {
        return core::autoreleasedOrNull(new EventListenerKeyboard(), true);
    }

    std::function<void(int keyCode)> onKeyPressed;
    std::function<void(int keyCode)> onKeyReleased;
    // Presses again, with the modifier keys held at the time, for the desktop's shortcuts.
    std::function<void(int keyCode, int modifiers)> onShortcutPressed;

  private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace engine::input
