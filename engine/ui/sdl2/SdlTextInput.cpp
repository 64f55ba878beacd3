// SDL2 backend of the text entry: the window's text input, with the field's rectangle for
// the input method's candidate window. The typed text itself arrives as window events.
#include <SDL.h>

#include "engine/scene/Director.h"
#include "engine/ui/TextInput.h"

namespace engine::ui {

namespace {

class SdlTextInput final : public TextInput {
  public:
    void start(const core::Rect& area) override {
        // SDL measures from the top-left.
        float windowHeight = scene::Director::getInstance().getWinSize().height;
        SDL_Rect rect{static_cast<int>(area.getMinX()),
                      static_cast<int>(windowHeight - area.getMaxY()),
                      static_cast<int>(area.size.width), static_cast<int>(area.size.height)};
        SDL_SetTextInputRect(&rect);
        SDL_StartTextInput();
    }
    void stop() override { SDL_StopTextInput(); }
};

}  // namespace

TextInput* platformTextInput() {
    static SdlTextInput input;
    return &input;
}

}  // namespace engine::ui
