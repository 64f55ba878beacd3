// TextInput: the one backend and the one focused box, main thread only.
#include "engine/ui/TextInput.h"

#include "engine/ui/EditBox.h"

namespace engine::ui {

namespace {

TextInput* gBackend = nullptr;
EditBox* gFocused = nullptr;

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
    if (gBackend) gBackend->start(area);
}

void TextInput::close(EditBox* box) {
    if (gFocused != box) return;
    gFocused = nullptr;
    if (gBackend) gBackend->stop();
}

}  // namespace engine::ui
