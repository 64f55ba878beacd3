// SDL_ttf font face: sizes and coverage of single lines.
#include "engine/text/sdlttf/TtfFontFace.h"

#include <string>

namespace engine::text::sdlttf {

// Answers size and drawing requests from one SDL_ttf font, which it closes when destroyed. Text is
// copied into a std::string before each library call, since a string_view need not end in a zero
// byte. Failures surface as width 0 or empty coverage, not as errors.
TtfFontFace::~TtfFontFace() {
    TTF_CloseFont(font_);
}

int TtfFontFace::lineSkip() const {
    return TTF_FontLineSkip(font_);
}

int TtfFontFace::lineHeight() const {
    return TTF_FontHeight(font_);
}

int TtfFontFace::measure(std::string_view utf8) const {
    if (utf8.empty()) return 0;
    int w = 0, h = 0;
    return TTF_SizeUTF8(font_, std::string(utf8).c_str(), &w, &h) == 0 ? w : 0;
}

LineCoverage TtfFontFace::render(std::string_view utf8) const {
    LineCoverage line;
    if (utf8.empty()) return line;
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font_, std::string(utf8).c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return line;
    // Blended output is 32-bit ARGB; only its alpha carries the glyphs.
    SDL_LockSurface(surface);
    line.width = surface->w;
    line.height = surface->h;
    // The coverage is packed without gaps, width bytes per row.
    line.alpha.resize(static_cast<std::size_t>(line.width) * line.height);
    const SDL_PixelFormat* format = surface->format;
    for (int y = 0; y < line.height; ++y) {
        // The pitch counts bytes and may include padding after the pixels, so the row is found in
        // bytes before the cast to 32-bit pixels.
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < line.width; ++x)
            line.alpha[static_cast<std::size_t>(y) * line.width + x] =
                static_cast<std::uint8_t>((row[x] & format->Amask) >> format->Ashift);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return line;
}

}  // namespace engine::text::sdlttf
