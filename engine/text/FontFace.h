// One TrueType font at one pixel size, as the label lays out and draws text with it. The
// backend (sdlttf/) opens the file and turns a line of UTF-8 into glyph coverage; labels share
// open fonts through openFont's cache. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

// One line of glyphs: coverage 0..255 per pixel, `width * height` bytes, top row first.
struct LineCoverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

class FontFace {
  public:
    virtual ~FontFace() = default;

    // Pixels from the top of a line's box to the top of the next line's box.
    virtual int lineSkip() const = 0;
    // Pixels of one line's box, ascent plus descent.
    virtual int lineHeight() const = 0;
    // The advance width of a line of UTF-8 text, in pixels.
    virtual int measure(std::string_view utf8) const = 0;
    virtual LineCoverage render(std::string_view utf8) const = 0;
};

// The font of the file at full path `path`, opened once per (path, size) and kept while the
// game runs; null when the file is no font the backend can open.
std::shared_ptr<const FontFace> openFont(const std::string& path, int pixelSize);

}  // namespace engine::text
