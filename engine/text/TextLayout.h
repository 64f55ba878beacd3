// Breaking a label's text into lines: at every newline, and, when a wrap width is given, at
// the last space that keeps a line inside it. A word wider than the width on its own is cut
// between characters, which is also how text without spaces (Chinese, Japanese) wraps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/FontFace.h"

namespace engine::text {

struct TextLine {
    std::string text;
    int width = 0;
};

class TextLayout {
  public:
    // `wrapWidth` 0: lines end only at newlines. `lineSpacing` is added between lines, in
    // pixels, and may be negative.
    static TextLayout make(const FontFace& face, std::string_view utf8, int wrapWidth,
                           float lineSpacing);

    const std::vector<TextLine>& lines() const { return lines_; }
    // The widest line.
    int width() const { return width_; }
    // The first line's box plus one (skip + spacing) per further line; 0 for no text.
    int height() const { return height_; }
    // Pixels from the top of the text to the top of line `index`.
    int lineTop(std::size_t index) const;

  private:
    void wrapParagraph(const FontFace& face, std::string_view paragraph, int wrapWidth);
    void cutWord(const FontFace& face, std::string_view word, int wrapWidth, std::string& line);
    void push(const FontFace& face, std::string line);

    std::vector<TextLine> lines_;
    int width_ = 0;
    int height_ = 0;
    float advance_ = 0.f;
};

}  // namespace engine::text
