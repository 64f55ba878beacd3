// One raw input event as the platform (or a test) reports it, in window points with the
// origin at the bottom-left. Touch ids are small reused slots: the mouse is touch 0.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine::input {

// Key codes the game acts on. The Android Back key is 6; Escape and Backspace map to it.
enum KeyCode : int {
    kKeyNone = 0,
    kKeyBack = 6,
    // Reported only with Control held, for the desktop's undo and redo.
    kKeyZ = 122,
};

// Modifier keys held with a key, as bits.
enum KeyModifier : int {
    kModifierNone = 0,
    kModifierShift = 1,
    kModifierControl = 2,
};

struct InputEvent {
    enum class Type {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        KeyPressed,
        KeyReleased,
        // Typing while a text field has the keyboard.
        TextEntered,
        TextDeleted,
        TextDone,
        // A file dropped onto the window; `text` is its path.
        FileDropped,
        // The window's close button, or the desktop asking the program to quit.
        QuitRequested,
        // The system ending the program (SIGTERM, or Ctrl+C in a terminal): nobody is asked.
        Terminated,
    };
    Type type = Type::TouchBegan;
    int id = 0;           // touch slot
    core::Vec2 location;  // touch position
    int keyCode = kKeyNone;
    int modifiers = kModifierNone;  // key events: KeyModifier bits
    std::string text;               // TextEntered: UTF-8; FileDropped: the path
};

// Filled by the platform or a test, emptied by the director once per frame, in order.
class EventQueue {
  public:
    void push(const InputEvent& event) { events_.push_back(event); }
    std::vector<InputEvent> take() {
        std::vector<InputEvent> out;
        out.swap(events_);
        return out;
    }
    bool empty() const { return events_.empty(); }

  private:
    std::vector<InputEvent> events_;
};

}  // namespace engine::input
