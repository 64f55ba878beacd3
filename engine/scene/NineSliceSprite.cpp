// NineSliceSprite: the 3x3 grid, rebuilt whenever the size changes.
#include "engine/scene/NineSliceSprite.h"

#include "engine/core/RedrawRequest.h"
#include "engine/render/PremultipliedAlpha.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine::scene {

namespace {

// Sizes of the three bands along one axis: both caps are a third of the source, and shrink
// together when the target is smaller than the two of them.
void bands(float source, float target, float out[3]) {
    float cap = source / 3.f;
    // A source of 30 has caps of 10. A target of 100 gives 10, 80, 10; a target of 12 gives scale
    // 0.6 and so 6, 0, 6. With a source of 0 and a target of 0 or more the test fails, so nothing
    // is divided by zero.
    float scale = target < 2.f * cap ? target / (2.f * cap) : 1.f;
    out[0] = out[2] = cap * scale;
    out[1] = target - 2.f * cap * scale;
}

}  // namespace

NineSliceSprite::NineSliceSprite() {
    setAnchorPoint({0.5f, 0.5f});
}

NineSliceSprite* NineSliceSprite::create(const std::string& file) {
    render::Texture2D* texture = render::TextureCache::getInstance().addImage(file);
    if (!texture) return nullptr;
    auto* sprite = new NineSliceSprite();
    return core::autoreleasedOrNull(
        sprite, sprite->initWithTexture(texture, {{}, texture->getContentSize()}));
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrame(render::SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto* sprite = new NineSliceSprite();
    return core::autoreleasedOrNull(sprite,
                                    sprite->initWithTexture(frame->getTexture(), frame->getRect()));
}

bool NineSliceSprite::initWithTexture(render::Texture2D* texture, const core::Rect& rect) {
    if (!texture || !init()) return false;
    // The texture and rectangle must be set before setContentSize below, because that call builds
    // the quads from them.
    texture_ = texture;
    rect_ = rect;
    blend_ = texture->getDefaultBlendFunc();
    setContentSize(rect.size);
    return true;
}

void NineSliceSprite::setContentSize(const core::Size& size) {
    // The base stores the size first, since updateQuads reads it back through getContentSize.
    Node::setContentSize(size);
    updateQuads();
}

void NineSliceSprite::updateQuads() {
    core::RedrawRequest::request();
    // Reset before the texture check, so without a texture no old quads stay counted.
    quadCount_ = 0;
    if (!texture_) return;
    const core::Size& size = getContentSize();
    // Source bands stay full thirds even when the drawn caps shrink, so a small node shows its
    // corners squeezed, not cropped.
    float srcW = rect_.size.width / 3.f, srcH = rect_.size.height / 3.f;
    float w[3], h[3];
    bands(rect_.size.width, size.width, w);
    bands(rect_.size.height, size.height, h);
    // Row 0 is the picture's top band, drawn at the top of the node.
    float y = size.height;
    for (int row = 0; row < 3; ++row) {
        // y is the lower edge of the row. At height 100 with caps of 10 the rows start at 90, 10
        // and 0.
        y -= h[row];
        float x = 0.f;
        for (int col = 0; col < 3; ++col) {
            // Empty bands get no quad, and the rest are packed at the front of quads_. At exactly
            // two caps in both directions only the four corners remain.
            if (w[col] > 0.f && h[row] > 0.f) {
                core::Rect source(rect_.getMinX() + srcW * col, rect_.getMinY() + srcH * row, srcW,
                                  srcH);
                auto t = texture_->texCoordsFor(source);
                quads_[quadCount_++] = render::LocalQuad::make({x, y, w[col], h[row]}, t.uLeft,
                                                               t.vBottom, t.uRight, t.vTop);
            }
            x += w[col];
        }
    }
}

void NineSliceSprite::draw(render::Renderer& renderer, const core::Mat4& transform, std::uint32_t) {
    if (!texture_) return;
    core::Color4B color = render::vertexColorFor(getDisplayedColor(), getDisplayedOpacity(),
                                                 texture_->hasPremultipliedAlpha());
    // Only the first quadCount_ entries belong to the current size; later ones may be left from an
    // earlier one.
    for (int i = 0; i < quadCount_; ++i)
        renderer.addQuad(texture_.get(), blend_, nullptr, quads_[i], transform, color);
}

}  // namespace engine::scene
