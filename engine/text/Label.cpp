// Label: font lookup, layout on every change of what shapes the text, and the picture made
// again lazily at the next draw.
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/RedrawRequest.h"
#include "engine/render/PremultipliedAlpha.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/FontFace.h"
#include "engine/text/SystemFont.h"
#include "engine/text/TextPicture.h"

namespace engine::text {

namespace {

// Turns text into one textured quad in two stages. A change to the text, box or spacing runs
// relayout() at once, which breaks lines and sets the content size; colour, alignment and shadow
// changes only mark the picture stale. The next draw() calls rebuildTexture() if the mark is set,
// then queues the quad. Both stages depend on face_, which the init methods open; without a face
// the label has no lines and draws nothing.
constexpr const char* kTag = "label";

}  // namespace

Label::Label(TextHAlignment hAlign, TextVAlignment vAlign) : hAlign_(hAlign), vAlign_(vAlign) {
    setAnchorPoint({0.5f, 0.5f});
}

Label::~Label() = default;

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const core::Size& dimensions, TextHAlignment hAlign,
                            TextVAlignment vAlign) {
    auto* label = new Label(hAlign, vAlign);
    // The init lays the text out with no box; setDimensions() then wraps it, and is skipped when
    // no label was made.
    Label* made = core::autoreleasedOrNull(label, label->initWithTTF(text, fontFile, fontSize));
    if (made) made->setDimensions(dimensions.width, dimensions.height);
    return made;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                   float fontSize, const core::Size& dimensions,
                                   TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new Label(hAlign, vAlign);
    // A missing font is no failure here: face_ stays null, and the label keeps its text and box
    // but draws nothing.
    label->initWithSystemFont(text, fontName, fontSize);
    label->autorelease();
    label->setDimensions(dimensions.width, dimensions.height);
    return label;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!init()) return false;
    std::string path = storage::FileUtils::getInstance().fullPathForFilename(fontFile);
    // Set before openFont(), because pixelSize() reads it.
    fontSize_ = fontSize;
    face_ = path.empty() ? nullptr : openFont(path, pixelSize());
    if (!face_) {
        core::logWarning(core::LogCode::FontMissing, kTag,
                         (path.empty() ? "no font file " : "not a font: ") + fontFile);
        return false;
    }
    fontPath_ = path;
    text_ = text;
    relayout();
    return true;
}

// A font name that is a font file is used as one; anything else means the default.
bool Label::initWithSystemFont(const std::string& text, const std::string& fontName,
                               float fontSize) {
    if (!init()) return false;
    fontSize_ = fontSize;
    std::string path = storage::FileUtils::getInstance().fullPathForFilename(fontName);
    face_ = path.empty() ? nullptr : openFont(path, pixelSize());
    if (!face_) {
        path = SystemFont::defaultPath();
        face_ = path.empty() ? nullptr : openFont(path, pixelSize());
    }
    fontPath_ = face_ ? path : std::string();
    text_ = text;
    relayout();
    return true;
}

// Rounds to whole pixels, at least 1: 23.5 gives 24, and 0.2 gives 1.
int Label::pixelSize() const {
    return std::max(1, static_cast<int>(std::lround(fontSize_)));
}

void Label::invalidateTexture() {
    // Only marks the picture, so several changes before one draw cost one repaint.
    textureDirty_ = true;
    core::RedrawRequest::request();
}

void Label::setString(const std::string& text) {
    // An owner may set the same text each frame without causing a new layout or redraw.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setTextColor(const core::Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    invalidateTexture();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = {std::max(0.f, width), std::max(0.f, height)};
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment align) {
    hAlign_ = align;
    invalidateTexture();
}

void Label::setVerticalAlignment(TextVAlignment align) {
    vAlign_ = align;
    invalidateTexture();
}

void Label::setLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    relayout();
}

void Label::enableShadow(const core::Color4B& color, const core::Vec2& offset) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    invalidateTexture();
}

void Label::disableShadow() {
    shadow_ = false;
    invalidateTexture();
}

void Label::relayout() {
    invalidateTexture();
    if (!face_) {
        layout_ = {};
        setContentSize(dimensions_);
        return;
    }
    // The wrap width is rounded down, 100.7 to 100, so lines are not fitted to a pixel the box
    // only partly has.
    layout_ = TextLayout::make(*face_, text_, static_cast<int>(std::floor(dimensions_.width)),
                               lineSpacing_);
    // Each axis is decided alone: dimensions (200, 0) with text 60 high give (200, 60), even if
    // the longest line is narrower.
    setContentSize(
        {dimensions_.width > 0 ? dimensions_.width : static_cast<float>(layout_.width()),
         dimensions_.height > 0 ? dimensions_.height : static_cast<float>(layout_.height())});
}

void Label::rebuildTexture() {
    // Cleared before the early returns, so a label with no font or an empty picture is not painted
    // again at every draw.
    textureDirty_ = false;
    texture_.reset();
    if (!face_) return;
    // Rounded up, unlike the wrap width: a box 100.2 wide is painted as 101, so its last part of a
    // pixel is not lost.
    TextStyle style{static_cast<int>(std::ceil(getContentSize().width)),
                    static_cast<int>(std::ceil(getContentSize().height)),
                    hAlign_,
                    vAlign_,
                    textColor_,
                    std::nullopt};
    if (shadow_) style.shadow = TextShadow{shadowColor_, shadowOffset_};
    TextPicture picture = TextPicture::paint(*face_, layout_, style);
    if (picture.image().isEmpty()) return;
    texture_ = render::Texture2D::createWithImage(picture.image());
    // The quad follows the picture's own origin and size, not the content size, as a shadow may
    // reach outside the box.
    core::Rect area(picture.origin(), {static_cast<float>(picture.image().getWidth()),
                                       static_cast<float>(picture.image().getHeight())});
    quad_ = render::LocalQuad::make(area, 0.f, 1.f, 1.f, 0.f);
}

void Label::draw(render::Renderer& renderer, const core::Mat4& transform, std::uint32_t) {
    if (textureDirty_) rebuildTexture();
    if (!texture_) return;
    // Node colour and opacity tint the vertices, so fading a label needs no new picture;
    // textColor_ is already painted in.
    core::Color4B color = render::vertexColorFor(getDisplayedColor(), getDisplayedOpacity(),
                                                 texture_->hasPremultipliedAlpha());
    renderer.addQuad(texture_.get(), texture_->getDefaultBlendFunc(), nullptr, quad_, transform,
                     color);
}

}  // namespace engine::text
