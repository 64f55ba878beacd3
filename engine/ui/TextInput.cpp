// TextInput: the one backend and the one focused box, main thread only.
#include "engine/ui/TextInput.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/ui/EditBox.h"

namespace engine::ui {

namespace {

TextInput* gBackend = platformTextInput();
EditBox* gFocused = nullptr;

// Typing from the platform's event queue goes to the box that has the keyboard.
void routeTyping(const input::InputEvent& event) {
    if (!gFocused) return;
    core::RefPtr<EditBox> box(gFocused);  // done may close and release it
    switch (event.type) {
        case input::InputEvent::Type::TextEntered:
            box->insertText(event.text);
            break;
        case input::InputEvent::Type::TextDeleted:
            box->deleteBackward();
            break;
        case input::InputEvent::Type::TextDone:
            box->pressDone();
            break;
        default:
            break;
    }
}

}  // namespace

void TextInput::setBackend(TextInput* backend) {
    gBackend = backend;
}

TextInput* TextInput::backend() {
    return gBackend;
}

EditBox* TextInput::focused() {
    return gFocused;
}

void TextInput::open(EditBox* box, const core::Rect& area) {
    if (gFocused && gFocused != box) gFocused->closeKeyboard();
    gFocused = box;
    scene::Director::getInstance().getEventDispatcher().setTextHandler(routeTyping);
    if (gBackend) gBackend->start(area);
}

void TextInput::close(EditBox* box) {
    if (gFocused != box) return;
    gFocused = nullptr;
    if (scene::Director::hasInstance())
        scene::Director::getInstance().getEventDispatcher().setTextHandler(nullptr);
    if (gBackend) gBackend->stop();
}

}  // namespace engine::ui
