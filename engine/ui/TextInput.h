// The platform's text entry (the on-screen keyboard on a phone, the window's text input on
// the desktop) behind a small interface, and the edit box that currently has it. The
// platform's event loop types into focused(); headless, tests type through the box itself.
#pragma once

#include "engine/core/Geometry.h"

namespace engine::ui {

class EditBox;

class TextInput {
  public:
    virtual ~TextInput() = default;
    // `area` is the field in window points, for placing the keyboard's candidate window.
    virtual void start(const core::Rect& area) = 0;
    virtual void stop() = 0;

    // The default is the platform's own text entry (SDL's on the desktop); null means none.
    static void setBackend(TextInput* backend);
    static TextInput* backend();

    // The box that has the keyboard, or null. Opening another box takes it over.
    static EditBox* focused();
    static void open(EditBox* box, const core::Rect& area);
    // Only if `box` has it.
    static void close(EditBox* box);
};

// The platform's text entry, from the backend folder.
TextInput* platformTextInput();

}  // namespace engine::ui
