// Coverage planes for text and shadow, then "text over shadow" per pixel.
#include "engine/text/TextPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::text {

namespace {

// Paints laid-out lines in two passes. Each line's glyph coverage is first stamped into a text
// plane and, when there is a shadow, shifted into a second plane; then both are blended pixel by
// pixel into straight-alpha RGBA. Both planes have the canvas's size, so one index means the same
// pixel in each and in the output. Stamping clips at the canvas edges, so positions may be
// negative or too large.
class Plane {
  public:
    Plane(int width, int height)
        : width_(width), height_(height), a_(static_cast<std::size_t>(width) * height, 0) {}

    // Overlapping lines (negative spacing) keep the stronger coverage, not a sum.
    void stamp(const LineCoverage& line, int left, int top) {
        for (int y = 0; y < line.height; ++y) {
            int ty = top + y;
            if (ty < 0 || ty >= height_) continue;
            for (int x = 0; x < line.width; ++x) {
                int tx = left + x;
                if (tx < 0 || tx >= width_) continue;
                std::uint8_t& dst = a_[static_cast<std::size_t>(ty) * width_ + tx];
                dst = std::max(dst, line.alpha[static_cast<std::size_t>(y) * line.width + x]);
            }
        }
    }
    float at(std::size_t i) const { return a_[i] / 255.f; }

  private:
    int width_, height_;
    std::vector<std::uint8_t> a_;
};

// Content larger than its room gives a negative offset: room 100 and used 130 yield -15 when
// centred, so the excess is shared between both sides, and -30 at the end.
int alignedOffset(int room, int used, bool start, bool end) {
    if (start) return 0;
    return end ? room - used : (room - used) / 2;
}

}  // namespace

TextPicture TextPicture::paint(const FontFace& face, const TextLayout& layout,
                               const TextStyle& style) {
    TextPicture picture;
    core::Vec2 offset = style.shadow ? style.shadow->offset : core::Vec2();
    int ox = static_cast<int>(std::lround(offset.x)), oy = static_cast<int>(std::lround(offset.y));
    // The text sits in the box; the canvas grows by the shadow offset where the shadow falls.
    int padLeft = std::max(0, -ox), padRight = std::max(0, ox);
    // The offset points up but image rows run down, so a positive oy needs room at the top. Offset
    // (3, -2) on a 100 by 40 box gives a 103 by 42 canvas with origin (0, -2).
    int padTop = std::max(0, oy), padBottom = std::max(0, -oy);
    int width = style.boxWidth + padLeft + padRight;
    int height = style.boxHeight + padTop + padBottom;
    picture.origin_ = {static_cast<float>(-padLeft), static_cast<float>(-padBottom)};
    if (width <= 0 || height <= 0 || layout.lines().empty()) return picture;

    Plane text(width, height), shadow(width, height);
    int top = alignedOffset(style.boxHeight, layout.height(), style.vAlign == TextVAlignment::Top,
                            style.vAlign == TextVAlignment::Bottom);
    for (std::size_t i = 0; i < layout.lines().size(); ++i) {
        const TextLine& line = layout.lines()[i];
        // A blank line draws nothing but still takes up its height, because lineTop goes by index.
        if (line.text.empty()) continue;
        LineCoverage glyphs = face.render(line.text);
        int left = alignedOffset(style.boxWidth, line.width, style.hAlign == TextHAlignment::Left,
                                 style.hAlign == TextHAlignment::Right);
        int x = padLeft + left, y = padTop + top + layout.lineTop(i);
        text.stamp(glyphs, x, y);
        if (style.shadow) shadow.stamp(glyphs, x + ox, y - oy);
    }

    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    core::Color4F tc = core::Color4F::from(style.color);
    // Without a shadow its plane stays zero, so this fallback colour adds nothing.
    core::Color4F sc = core::Color4F::from(style.shadow ? style.shadow->color : core::Color4B{});
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255.f)); };
    for (std::size_t i = 0; i < rgba.size() / 4; ++i) {
        float ta = text.at(i) * tc.a;
        // The shadow shows only through what the text leaves open.
        float sa = shadow.at(i) * sc.a * (1.f - ta);
        float a = ta + sa;
        // Skipping keeps the division below away from zero and leaves the pixel at its initial
        // zeros.
        if (a <= 0.f) continue;
        // Dividing by the total alpha undoes the weighting. White text at 0.5 over a black shadow
        // at 0.25 gives 0.5 / 0.75, stored as 170.
        rgba[i * 4 + 0] = byte((tc.r * ta + sc.r * sa) / a);
        rgba[i * 4 + 1] = byte((tc.g * ta + sc.g * sa) / a);
        rgba[i * 4 + 2] = byte((tc.b * ta + sc.b * sa) / a);
        rgba[i * 4 + 3] = byte(a);
    }
    picture.image_.initWithRawData(rgba.data(), width, height);
    return picture;
}

}  // namespace engine::text
