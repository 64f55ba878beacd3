// A one-line text field on a stretched background: a tap (or openKeyboard) takes the
// platform's text entry, typed text goes in up to a maximum length, the done key ends the
// editing. While empty it shows the placeholder in its own colour. In e-mail mode it refuses
// characters that have no place in an address.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

namespace engine::input {
class EventListenerTouchOneByOne;
}

namespace engine::ui {

class EditBoxDelegate;

class EditBox : public scene::Node {
  public:
    enum class InputMode { Any, Email };

    static constexpr float kTextInset = 8.f;  // points between the background's edge and the text

    // `background` is stretched to `size`; null when it is null.
    static EditBox* create(const core::Size& size, scene::NineSliceSprite* background,
                           float fontSize = 20.f);
    ~EditBox() override;

    // Cut to the maximum length and, in e-mail mode, to the allowed characters.
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceholder(const std::string& text);
    const std::string& getPlaceholder() const { return placeholder_; }
    void setPlaceholderFontColor(const core::Color4B& color);
    void setFontColor(const core::Color4B& color);
    // In characters (UTF-8 code points); 0 or less: no limit.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }
    void setInputMode(InputMode mode);
    InputMode getInputMode() const { return mode_; }
    // A switched-off box takes no taps and no typing, and gives up the keyboard.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return editing_; }

    // The keyboard's input; the platform's event loop (or a test) calls these while editing.
    void insertText(std::string_view utf8);
    void deleteBackward();
    void pressDone();

    scene::NineSliceSprite* getBackground() const { return background_; }
    // Shows the text, or the placeholder while the text is empty.
    text::Label* getLabel() const { return label_; }

    void setContentSize(const core::Size& size) override;
    void onEnter() override;
    void onExit() override;

  protected:
    EditBox() = default;
    bool initWithBackground(const core::Size& size, scene::NineSliceSprite* background,
                            float fontSize);

  private:
    // One character as its UTF-8 bytes.
    bool accepts(std::string_view character) const;
    // `text` filtered and cut; the one way the text changes.
    void store(std::string_view text);
    void refreshLabel();

    scene::NineSliceSprite* background_ = nullptr;  // children, owned by the box
    text::Label* label_ = nullptr;
    core::RefPtr<input::EventListenerTouchOneByOne> listener_;
    EditBoxDelegate* delegate_ = nullptr;

    std::string text_;
    std::string placeholder_;
    core::Color4B fontColor_{0, 0, 0, 255};
    core::Color4B placeholderColor_{128, 128, 128, 255};
    int maxLength_ = 0;
    InputMode mode_ = InputMode::Any;
    bool enabled_ = true;
    bool editing_ = false;
};

}  // namespace engine::ui
