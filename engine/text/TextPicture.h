// Painting laid-out lines into one straight-alpha RGBA picture: glyph coverage from the font,
// the text colour, and the drop shadow composed under the text. The picture is the label's box
// grown by the shadow offset on the side the shadow falls.
#pragma once

#include <optional>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/render/Image.h"
#include "engine/text/FontFace.h"
#include "engine/text/TextAlignment.h"
#include "engine/text/TextLayout.h"

namespace engine::text {

struct TextShadow {
    core::Color4B color;
    core::Vec2 offset;  // points, y up
};

struct TextStyle {
    int boxWidth = 0;
    int boxHeight = 0;
    TextHAlignment hAlign;
    TextVAlignment vAlign;
    core::Color4B color;
    std::optional<TextShadow> shadow;
};

class TextPicture {
  public:
    static TextPicture paint(const FontFace& face, const TextLayout& layout,
                             const TextStyle& style);

    const render::Image& image() const { return image_; }
    // Where the picture's bottom-left corner lies from the box's bottom-left, in points.
    core::Vec2 origin() const { return origin_; }

  private:
    render::Image image_;
    core::Vec2 origin_;
};

}  // namespace engine::text
