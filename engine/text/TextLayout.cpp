// Greedy line breaking on measured widths.
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::text {

namespace {

// Bytes of the UTF-8 character that starts at `s[0]`.
std::size_t charLength(std::string_view s) {
    // Unsigned, since a negative char would spoil the shifts below.
    auto lead = static_cast<unsigned char>(s[0]);
    // The lead byte gives the length: 0xE4 >> 4 is 0xE, so 3 bytes. The limit on the next line
    // keeps a character cut short from running past the end.
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    return std::min(n, s.size());
}

}  // namespace

TextLayout TextLayout::make(const FontFace& face, std::string_view utf8, int wrapWidth,
                            float lineSpacing) {
    TextLayout layout;
    layout.advance_ = static_cast<float>(face.lineSkip()) + lineSpacing;
    // Empty text has no lines, but "a\n" has two, the second one blank.
    if (utf8.empty()) return layout;
    std::size_t start = 0;
    while (true) {
        std::size_t end = utf8.find('\n', start);
        std::string_view paragraph = utf8.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (wrapWidth > 0)
            layout.wrapParagraph(face, paragraph, wrapWidth);
        else
            layout.push(face, std::string(paragraph));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The last line adds its box height, not a full advance: three lines at advance 21.5 and
    // height 24 give 43 + 24 = 67. The floor of 0 covers strongly negative spacing.
    float last = layout.lineTop(layout.lines_.size() - 1);
    layout.height_ = std::max(0, static_cast<int>(std::ceil(last)) + face.lineHeight());
    return layout;
}

int TextLayout::lineTop(std::size_t index) const {
    return static_cast<int>(std::lround(advance_ * static_cast<float>(index)));
}

void TextLayout::push(const FontFace& face, std::string line) {
    int width = face.measure(line);
    width_ = std::max(width_, width);
    lines_.push_back({std::move(line), width});
}

void TextLayout::wrapParagraph(const FontFace& face, std::string_view paragraph, int wrapWidth) {
    std::string line;
    std::size_t start = 0;
    while (start <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', start);
        std::string_view word = paragraph.substr(
            start, space == std::string_view::npos ? std::string_view::npos : space - start);
        // The joined text is measured whole. At 10 pixels a character and width 50, "aaa bbb cc"
        // becomes "aaa", "bbb", "cc", and the space at each break is dropped.
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (face.measure(candidate) <= wrapWidth) {
            line = std::move(candidate);
        } else {
            if (!line.empty()) push(face, std::exchange(line, std::string()));
            if (face.measure(word) <= wrapWidth)
                line = std::string(word);
            else
                cutWord(face, word, wrapWidth, line);
        }
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    // Pushes the unfinished last line, and gives an empty paragraph its blank line.
    push(face, std::move(line));
}

// Fills lines character by character; the tail stays in `line` for the next word to join.
void TextLayout::cutWord(const FontFace& face, std::string_view word, int wrapWidth,
                         std::string& line) {
    while (!word.empty()) {
        std::size_t n = charLength(word);
        std::string candidate = line + std::string(word.substr(0, n));
        // An empty line takes a character whatever its width, so the loop ends even when one
        // character is wider than wrapWidth. After a push the same character is tried again on the
        // new line.
        if (!line.empty() && face.measure(candidate) > wrapWidth) {
            push(face, std::exchange(line, std::string()));
            continue;
        }
        line = std::move(candidate);
        word.remove_prefix(n);
    }
}

}  // namespace engine::text
