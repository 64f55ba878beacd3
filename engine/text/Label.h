// A text node: UTF-8 text in a TrueType font (an asset file, or the system's default font for
// the languages the game's fonts do not cover), coloured, wrapped and aligned inside optional
// dimensions, with an optional hard drop shadow. The whole text is drawn as one picture that
// is made again only when what it shows changes. The content size is the dimensions, or the
// text's own size where a dimension is 0, and is right as soon as the text is set, before
// anything is drawn. Upper or lower case is the owner's business. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"
#include "engine/text/TextAlignment.h"
#include "engine/text/TextLayout.h"

namespace engine::text {

class FontFace;

class Label : public scene::Node {
  public:
    // `fontFile` is found along the asset search path (or is absolute). Null, with FontMissing
    // logged, when it is nowhere or is no font. Dimensions (0, 0): no wrapping, as high as
    // the text.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const core::Size& dimensions = {},
                                TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top);
    // Never null. A `fontName` that is no font file ("dummy", "Arial") means the default
    // system font, which covers Chinese, Japanese and Korean; see SystemFont.h.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize, const core::Size& dimensions = {},
                                       TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    float getFontSize() const { return fontSize_; }
    // The full path of the font in use; empty when not even a fallback font was found.
    const std::string& getFontPath() const { return fontPath_; }

    // The glyph colour and alpha; the node colour and opacity tint the label on top of it.
    void setTextColor(const core::Color4B& color);
    const core::Color4B& getTextColor() const { return textColor_; }

    // Width 0: no wrapping; height 0: as high as the text. Text taller than a fixed height is
    // cut at the box.
    void setDimensions(float width, float height);
    const core::Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment align);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment align);
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // Extra pixels between lines; negative pulls them together.
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return lineSpacing_; }
    // Lines of the current text after wrapping.
    std::size_t getLineCount() const { return layout_.lines().size(); }

    // A copy of the glyphs in `color`, moved by `offset` points (y up), under the text. It
    // does not change the content size: it may fall outside the box.
    void enableShadow(const core::Color4B& color = {0, 0, 0, 100},
                      const core::Vec2& offset = {-2, -2});
    void disableShadow();
    bool isShadowEnabled() const { return shadow_; }

    void draw(render::Renderer& renderer, const core::Mat4& transform,
              std::uint32_t flags) override;

  protected:
    Label(TextHAlignment hAlign, TextVAlignment vAlign);
    ~Label() override;
    // For labels of the game's own kinds: false when the font file cannot be had.
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    bool initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize);

  private:
    void relayout();
    void rebuildTexture();
    int pixelSize() const;

    std::string text_;
    std::string fontPath_;
    float fontSize_ = 0.f;
    std::shared_ptr<const FontFace> face_;
    TextLayout layout_;

    core::Size dimensions_;
    TextHAlignment hAlign_;
    TextVAlignment vAlign_;
    float lineSpacing_ = 0.f;
    core::Color4B textColor_{255, 255, 255, 255};
    bool shadow_ = false;
    core::Color4B shadowColor_{0, 0, 0, 100};
    core::Vec2 shadowOffset_{-2, -2};

    // The text's picture is made again at the next draw, which the window must show.
    void invalidateTexture();
    bool textureDirty_ = true;
    core::RefPtr<render::Texture2D> texture_;
    render::LocalQuad quad_{};
};

}  // namespace engine::text
