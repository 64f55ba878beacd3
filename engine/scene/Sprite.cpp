// Sprite: texture, rectangle and frame handling, and its one quad.
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <utility>

#include "engine/core/RedrawRequest.h"
#include "engine/render/PremultipliedAlpha.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine::scene {

using render::SpriteFrame;
using render::Texture2D;

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return core::autoreleasedOrNull(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& file) {
    Texture2D* texture = render::TextureCache::getInstance().addImage(file);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::create(const std::string& file, const core::Rect& rect) {
    Texture2D* texture = render::TextureCache::getInstance().addImage(file);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return texture ? createWithTexture(texture, {{}, texture->getContentSize()}) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const core::Rect& rect) {
    auto* sprite = new Sprite();
    return core::autoreleasedOrNull(sprite, sprite->initWithTexture(texture, rect));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    return core::autoreleasedOrNull(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(
        render::SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

// Fails on a null texture or a failed base init, which makes the create functions return null. The
// texture is adopted before the rectangle is set, because updateQuad() needs it for the texture
// coordinates.
bool Sprite::initWithTexture(Texture2D* texture, const core::Rect& rect) {
    if (!texture || !init()) return false;
    adoptTexture(texture);
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame);
    return true;
}

// A different texture brings its own default blend, replacing one set earlier with setBlendFunc().
// Setting the same texture again, or null, leaves the blend alone.
void Sprite::adoptTexture(Texture2D* texture) {
    if (texture != texture_.get() && texture) blend_ = texture->getDefaultBlendFunc();
    texture_ = texture;
}

void Sprite::setTexture(Texture2D* texture) {
    adoptTexture(texture);
    // Null gives an empty rectangle and so a zero content size, and draw() then skips the sprite.
    setTextureRect(texture ? core::Rect({}, texture->getContentSize()) : core::Rect());
}

bool Sprite::setTexture(const std::string& file) {
    Texture2D* texture = render::TextureCache::getInstance().addImage(file);
    // A failed load leaves the current picture in place.
    if (!texture) return false;
    setTexture(texture);
    return true;
}

void Sprite::setTextureRect(const core::Rect& rect) {
    // The held frame no longer describes the new rectangle, so it is dropped and getSpriteFrame()
    // builds another when asked. With no offset and the box equal to the rectangle, the picture
    // fills the content box.
    frame_.reset();
    setFrameGeometry(rect, {}, rect.size);
}

void Sprite::setFrameGeometry(const core::Rect& rect, const core::Vec2& offset,
                              const core::Size& untrimmed) {
    rect_ = rect;
    offset_ = offset;
    // updateQuad() comes last because pictureArea() reads the rectangle, the offset and the
    // content size.
    setContentSize(untrimmed);
    updateQuad();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    core::RefPtr<SpriteFrame> keep(frame);
    adoptTexture(frame->getTexture());
    // Calls setFrameGeometry() directly, since setTextureRect() would lose the frame's trim offset
    // and untrimmed size.
    setFrameGeometry(frame->getRect(), frame->getOffset(), frame->getOriginalSize());
    frame_ = std::move(keep);
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(render::SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

// After a plain texture or rectangle was set there is no frame, so one is made from the current
// state on the first call and kept for later calls. Null without a texture.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (!frame_ && texture_)
        frame_ = SpriteFrame::create(texture_.get(), rect_, offset_, getContentSize());
    return frame_.get();
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Compares what is shown, not the frame object: two frames with the same texture and rectangle
    // both match, even if their offsets differ.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

void Sprite::setFlippedX(bool flipped) {
    flippedX_ = flipped;
    updateQuad();
}

void Sprite::setFlippedY(bool flipped) {
    flippedY_ = flipped;
    updateQuad();
}

void Sprite::setBlendFunc(render::BlendFunc blend) {
    blend_ = blend;
    core::RedrawRequest::request();
}

void Sprite::setProgram(render::ShaderProgram* program) {
    program_ = program;
    core::RedrawRequest::request();
}

// A trimmed frame sits inside the untrimmed box, centred and then moved by its offset.
core::Rect Sprite::pictureArea() const {
    // For a 100 x 80 box, a 60 x 40 picture and offset (5, -3), the corner is (5 + 20, -3 + 20),
    // giving the area (25, 17, 60, 40).
    const core::Size& box = getContentSize();
    return {offset_.x + (box.width - rect_.size.width) / 2.f,
            offset_.y + (box.height - rect_.size.height) / 2.f, rect_.size.width,
            rect_.size.height};
}

// An empty result means the texture has no mask and the caller must decide; false means a
// transparent texel or a point outside the picture, the trimmed margin included.
std::optional<bool> Sprite::isOpaqueAt(core::Vec2 local) const {
    const render::AlphaMask* mask = texture_ ? texture_->getAlphaMask() : nullptr;
    if (!mask) return std::nullopt;
    const core::Rect area = pictureArea();
    // The empty check also keeps the divisions below from dividing by zero.
    if (area.size.width <= 0.f || area.size.height <= 0.f || !area.containsPoint(local))
        return false;
    float across = (local.x - area.getMinX()) / area.size.width;
    // Measured from the top edge, because node space counts y upwards while the rectangle's rows
    // count downwards.
    float down = (area.getMaxY() - local.y) / area.size.height;
    // Mirrors the lookup the same way updateQuad() swaps the texture coordinates, so the answer
    // matches what is seen.
    if (flippedX_) across = 1.f - across;
    if (flippedY_) down = 1.f - down;
    // The far edges belong to the last texel.
    const float x = std::min(rect_.getMinX() + across * rect_.size.width, rect_.getMaxX() - 0.5f);
    // With rows starting at 10 and a height of 40, the bottom edge gives 50, which is held to 49.5
    // and so reads row 49.
    const float y = std::min(rect_.getMinY() + down * rect_.size.height, rect_.getMaxY() - 0.5f);
    return mask->isOpaqueAt(static_cast<int>(x), static_cast<int>(y));
}

void Sprite::updateQuad() {
    core::RedrawRequest::request();
    // The redraw is requested before this return, so taking the texture away also refreshes the
    // screen. The old quad stays but is not drawn.
    if (!texture_) return;
    const core::Rect area = pictureArea();
    Texture2D::TexCoords t = texture_->texCoordsFor(rect_);
    // Only the texture coordinates trade places; the area stays where it is.
    if (flippedX_) std::swap(t.uLeft, t.uRight);
    if (flippedY_) std::swap(t.vBottom, t.vTop);
    quad_ = render::LocalQuad::make(area, t.uLeft, t.vBottom, t.uRight, t.vTop);
}

void Sprite::draw(render::Renderer& renderer, const core::Mat4& transform, std::uint32_t) {
    if (!texture_) return;
    core::Color4B color = render::vertexColorFor(getDisplayedColor(), getDisplayedOpacity(),
                                                 texture_->hasPremultipliedAlpha());
    renderer.addQuad(texture_.get(), blend_, program_.get(), quad_, transform, color);
}

}  // namespace engine::scene
