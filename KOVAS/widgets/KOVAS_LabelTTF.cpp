// Label creation by language, the vertical offset and the ASCII case mapping.
#include "KOVAS/widgets/KOVAS_LabelTTF.h"

namespace kovas {

using engine::platform::Device;
using engine::platform::LanguageType;

namespace {

// Asks the device for the language on every call, so the answer follows a change of language.
// Arabic does not count here, whatever flag a label was created with.
bool usesSystemFont() {
    return KOVAS_LabelTTF::isOriental(Device::getCurrentLanguage());
}

}  // namespace

bool KOVAS_LabelTTF::isOriental(LanguageType language) {
    return language == LanguageType::Chinese || language == LanguageType::Russian ||
           language == LanguageType::Korean || language == LanguageType::Japanese;
}

bool KOVAS_LabelTTF::isArabic(LanguageType language) {
    return language == LanguageType::Arabic;
}

std::string KOVAS_LabelTTF::customFont(const _csFont& font) {
    return usesSystemFont() ? font.font2 : font.font1;
}

float KOVAS_LabelTTF::customVOffset(const _csFont& font) {
    return usesSystemFont() ? font.offset2 : font.offset1;
}

KOVAS_LabelTTF* KOVAS_LabelTTF::create(const std::string& text, const _csFont& font, float size,
                                       bool shadow, const engine::core::Size& dimensions,
                                       HAlign hAlign, VAlign vAlign, bool arabic) {
    auto* label = new KOVAS_LabelTTF(hAlign, vAlign);
    if (!engine::core::autoreleasedOrNull(label, label->initWithFont(text, font, size, arabic)))
        return nullptr;
    label->setDimensions(dimensions.width, dimensions.height);
    // Black at alpha 100 of 255, shifted by -2 on both axes.
    if (shadow) label->enableShadow({0, 0, 0, 100}, {-2, -2});
    return label;
}

KOVAS_LabelTTF* KOVAS_LabelTTF::create(const std::string& text, const _csFont& font, float size,
                                       bool shadow) {
    // Empty dimensions mean no wrapping, and arabic false keeps Arabic text on the font file.
    return create(text, font, size, shadow, {}, HAlign::Center, VAlign::Top, false);
}

KOVAS_LabelTTF* KOVAS_LabelTTF::create(const std::string& text, const _csFont& font, float size,
                                       bool shadow, const engine::core::Size& dimensions,
                                       HAlign hAlign) {
    return create(text, font, size, shadow, dimensions, hAlign, VAlign::Top, false);
}

bool KOVAS_LabelTTF::initWithFont(const std::string& text, const _csFont& font, float size,
                                  bool arabic) {
    const LanguageType language = Device::getCurrentLanguage();
    // Leaving here keeps verticalOffset_ at 0, so an owner that adds the offset to its y position
    // moves nothing.
    if (isOriental(language) || (arabic && isArabic(language))) {
        // "dummy" names no file, so the engine takes its default system font.
        return initWithSystemFont(text, "dummy", size);
    }
    if (!initWithTTF(text, font.font1, size)) return false;
    // Set only once the font has loaded. A factor of 0.1 at size 36 gives an offset of 3.6.
    verticalOffset_ = size * font.offset1;
    // Pulls the lines of this one font together: at size 36 the spacing is -10.8.
    if (font.font1 == "ChalkboardSE.ttf") setLineSpacing(-0.3f * size);
    return true;
}

// Maps a copy of the text and sets it back in one go. The bytes of a multi-byte UTF-8 character
// all lie outside the ASCII letter ranges, so both callers' maps pass them through and the length
// stays the same.
template <typename Map>
void KOVAS_LabelTTF::mapAscii(Map map) {
    if (usesSystemFont()) return;
    std::string text = getString();
    for (char& c : text)
        c = map(c);
    setString(text);
}

void KOVAS_LabelTTF::toUpper() {
    // For 'c' this is 99 - 97 + 65 = 67, which is 'C'.
    mapAscii([](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
}

void KOVAS_LabelTTF::toLower() {
    mapAscii([](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
}

}  // namespace kovas
