// Every text the framework draws: the engine's label made from a font description, with the
// font file for the scripts the game's fonts cover and the system font for Chinese, Russian,
// Korean and Japanese (and Arabic when asked). It reports a vertical offset that its owner adds
// to its y position, so fonts whose glyphs sit high or low line up. Main thread only.
#pragma once

#include <string>

#include "KOVAS/widgets/_csFont.h"
#include "engine/core/Geometry.h"
#include "engine/platform/Device.h"
#include "engine/text/Label.h"

namespace kovas {

class KOVAS_LabelTTF : public engine::text::Label {
  public:
    using HAlign = engine::text::TextHAlignment;
    using VAlign = engine::text::TextVAlignment;

    // Null when the font file cannot be loaded; the system-font path never fails. Dimensions
    // (0, 0): no wrapping, as high as the text.
    static KOVAS_LabelTTF* create(const std::string& text, const _csFont& font, float size,
                                  bool shadow, const engine::core::Size& dimensions, HAlign hAlign,
                                  VAlign vAlign, bool arabic);
    static KOVAS_LabelTTF* create(const std::string& text, const _csFont& font, float size,
                                  bool shadow);
    static KOVAS_LabelTTF* create(const std::string& text, const _csFont& font, float size,
                                  bool shadow, const engine::core::Size& dimensions, HAlign hAlign);

    // The second font (and its offset factor) under a system-font language, else the first.
    static std::string customFont(const _csFont& font);
    static float customVOffset(const _csFont& font);
    static bool isOriental(engine::platform::LanguageType language);
    static bool isArabic(engine::platform::LanguageType language);

    // ASCII letters only, byte by byte: letters outside ASCII keep their bytes. Nothing
    // changes under a system-font language.
    void toUpper();
    void toLower();

    // Size x the first offset factor for a font-file label, 0 for a system-font label.
    float getVerticalOffset() const { return verticalOffset_; }

  protected:
    KOVAS_LabelTTF(HAlign hAlign, VAlign vAlign) : Label(hAlign, vAlign) {}

  private:
    bool initWithFont(const std::string& text, const _csFont& font, float size, bool arabic);
    template <typename Map>
    void mapAscii(Map map);

    float verticalOffset_ = 0.f;
};

}  // namespace kovas
