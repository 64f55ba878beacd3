// A font face over SDL_ttf: measuring with TTF_SizeUTF8 and drawing anti-aliased lines with
// TTF_RenderUTF8_Blended, keeping only their coverage so the label can colour them itself.
#pragma once

#include <SDL_ttf.h>

#include "engine/text/FontFace.h"

namespace engine::text::sdlttf {

class TtfFontFace final : public FontFace {
  public:
    // Takes ownership of an open font.
    explicit TtfFontFace(TTF_Font* font) : font_(font) {}
    ~TtfFontFace() override;
    TtfFontFace(const TtfFontFace&) = delete;
    TtfFontFace& operator=(const TtfFontFace&) = delete;

    int lineSkip() const override;
    int lineHeight() const override;
    int measure(std::string_view utf8) const override;
    LineCoverage render(std::string_view utf8) const override;

  private:
    TTF_Font* font_;
};

}  // namespace engine::text::sdlttf
