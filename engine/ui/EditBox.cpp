// EditBox: the text model, its filter and the label that shows it.
#include "engine/ui/EditBox.h"

#include <algorithm>
#include <cstring>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/text/Utf8.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/ShownOnScreen.h"
#include "engine/ui/TextInput.h"

namespace engine::ui {

namespace {

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The length of the UTF-8 character that starts at `text[i]`.
std::size_t characterLength(std::string_view text, std::size_t i) {
    // Counts the continuation bytes that follow and never reads a length from the lead byte. The
    // result is at least 1, so the loop in store moves on even over malformed input. The bytes C3
    // A9 give 2.
    std::size_t end = i + 1;
    while (end < text.size() && isContinuationByte(text[end]))
        ++end;
    return end - i;
}

// Letters, digits and the punctuation that ordinary addresses use; no spaces, no quotes.
constexpr const char* kEmailPunctuation = "@._-+";

}  // namespace

EditBox* EditBox::create(const core::Size& size, scene::NineSliceSprite* background,
                         float fontSize) {
    auto* box = new EditBox();
    return core::autoreleasedOrNull(box, box->initWithBackground(size, background, fontSize));
}

// A box destroyed while typing in it must not stay the keyboard's target.
EditBox::~EditBox() {
    TextInput::close(this);
}

bool EditBox::initWithBackground(const core::Size& size, scene::NineSliceSprite* background,
                                 float fontSize) {
    if (!background || !Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    background_ = background;
    background_->setAnchorPoint({0.f, 0.f});
    background_->setPosition(0.f, 0.f);
    // The negative order draws the background beneath the label, which is added at the default
    // order.
    addChild(background_, -1);
    label_ = text::Label::createWithSystemFont("", "dummy", fontSize);
    label_->setAnchorPoint({0.f, 0.5f});
    addChild(label_);
    // Must follow the creation of the label: the override checks only background_ before it uses
    // both children.
    setContentSize(size);

    listener_ = input::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](input::Touch* touch) {
        if (!enabled_ || !isShownOnScreen(this)) return false;
        // The touch is tested in the box's own space, where its rectangle starts at (0, 0)
        // whatever the anchor, position or scale.
        return core::Rect({}, getContentSize())
            .containsPoint(convertToNodeSpace(touch->getLocation()));
    };
    listener_->onTouchEnded = [this](input::Touch* touch) {
        // A finger that slid off the box before lifting opens nothing.
        if (core::Rect({}, getContentSize())
                .containsPoint(convertToNodeSpace(touch->getLocation())))
            openKeyboard();
    };
    refreshLabel();
    return true;
}

void EditBox::setContentSize(const core::Size& size) {
    Node::setContentSize(size);
    if (!background_) return;  // still being built
    background_->setContentSize(size);
    label_->setPosition(kTextInset, size.height / 2);
    // A width of 200 leaves 184 for text. Height 0 lets the label be as tall as its text, and its
    // (0, 0.5) anchor then keeps it vertically centred.
    label_->setDimensions(std::max(0.f, size.width - 2 * kTextInset), 0.f);
}

void EditBox::onEnter() {
    Node::onEnter();
    // The box can enter a scene repeatedly; the check keeps the same listener from being added
    // twice.
    if (!listener_->isRegistered())
        scene::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener_, this);
}

void EditBox::onExit() {
    closeKeyboard();
    Node::onExit();
}

// --- Text ------------------------------------------------------------------------------------

void EditBox::setText(const std::string& text) {
    text_.clear();
    store(text);
}

// Appends to the present text one whole character at a time, so the limit never splits a UTF-8
// sequence. With a limit of 5, "abc" plus "déf" becomes "abcdé".
void EditBox::store(std::string_view text) {
    std::string next = text_;
    std::size_t count = text::characterCount(next);
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = characterLength(text, i);
        std::string_view character = text.substr(i, length);
        i += length;
        // Tested before the limit, so refused characters use up none of it.
        if (!accepts(character)) continue;
        if (maxLength_ > 0 && count >= static_cast<std::size_t>(maxLength_)) break;
        next += character;
        ++count;
    }
    if (next == text_) return;
    text_ = std::move(next);
    refreshLabel();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

bool EditBox::accepts(std::string_view character) const {
    if (character.size() > 1) return mode_ == InputMode::Any && !isContinuationByte(character[0]);
    unsigned char c = static_cast<unsigned char>(character[0]);
    // Control characters are refused in both modes, so a newline in the input cannot start a
    // second line.
    if (c < 0x20 || c == 0x7F) return false;
    if (mode_ == InputMode::Any) return true;
    bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // strchr would also match the string's closing zero byte, but zero was refused above.
    return alphanumeric || std::strchr(kEmailPunctuation, c) != nullptr;
}

void EditBox::setPlaceholder(const std::string& text) {
    placeholder_ = text;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(const core::Color4B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void EditBox::setFontColor(const core::Color4B& color) {
    fontColor_ = color;
    refreshLabel();
}

void EditBox::setMaxLength(int length) {
    maxLength_ = length;
    // The copy is needed because setText clears text_ before reading its argument.
    setText(std::string(text_));
}

void EditBox::setInputMode(InputMode mode) {
    mode_ = mode;
    setText(std::string(text_));
}

void EditBox::refreshLabel() {
    bool empty = text_.empty();
    label_->setString(empty ? placeholder_ : text_);
    label_->setTextColor(empty ? placeholderColor_ : fontColor_);
}

// --- Keyboard --------------------------------------------------------------------------------

void EditBox::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) closeKeyboard();
}

void EditBox::openKeyboard() {
    if (!enabled_ || editing_) return;
    editing_ = true;
    core::Vec2 corner = convertToWorldSpace({0.f, 0.f});
    core::Vec2 far = convertToWorldSpace({getContentSize().width, getContentSize().height});
    // Joins two empty rectangles at opposite corners, so the area comes out right even if a
    // flipped parent swaps them. Corners (100, 50) and (300, 90) give 200 by 40.
    TextInput::open(this, core::Rect(corner, {}).unionWith(core::Rect(far, {})));
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    if (!editing_) return;
    // Cleared before the calls below, so a delegate that closes the keyboard again returns at the
    // check above.
    editing_ = false;
    TextInput::close(this);
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::insertText(std::string_view utf8) {
    if (editing_) store(utf8);
}

void EditBox::deleteBackward() {
    if (!editing_ || text_.empty()) return;
    // Steps back from the last byte to the one that starts the character. For 61 C3 A9, end goes
    // from 2 to 1, and erasing from there leaves "a".
    std::size_t end = text_.size() - 1;
    while (end > 0 && isContinuationByte(text_[end]))
        --end;
    text_.erase(end);
    refreshLabel();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::pressDone() {
    if (!editing_) return;
    // The delegate may drop the last other reference to the box when told that editing ended; this
    // one keeps the box alive for the editBoxReturn call.
    core::RefPtr<EditBox> keep(this);
    closeKeyboard();
    if (delegate_) delegate_->editBoxReturn(this);
}

}  // namespace engine::ui
