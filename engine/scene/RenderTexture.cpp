// RenderTexture: target commands, read-back and queued saves.
#include "engine/scene/RenderTexture.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"

namespace engine::scene {

// Passes the result of initWithSize on to autoreleasedOrNull, so a texture whose setup failed
// part-way is not handed to the caller.
RenderTexture* RenderTexture::create(int width, int height, DepthStencil depth) {
    auto* texture = new RenderTexture();
    return core::autoreleasedOrNull(texture, texture->initWithSize(width, height, depth));
}

// The renderer is tested first because begin, end, clearStencil and newImage use it without a
// check of their own. The target comes before the sprite, which is built on the target's texture.
bool RenderTexture::initWithSize(int width, int height, DepthStencil depth) {
    if (!renderer() || !init()) return false;
    target_ = render::RenderTarget::create(width, height, depth == DepthStencil::D24S8);
    if (!target_) return false;
    sprite_ = Sprite::createWithTexture(target_->getTexture());
    if (!sprite_) return false;
    // The sprite's corner, not its centre, sits at this node's origin, so the picture fills the
    // content box exactly; the centred anchor belongs to the node itself.
    sprite_->setAnchorPoint({0.f, 0.f});
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(target_->getTexture()->getContentSize());
    return true;
}

render::Renderer* RenderTexture::renderer() const {
    return Director::getInstance().getRenderer();
}

void RenderTexture::begin() {
    renderer()->pushRenderTarget(target_.get());
}

// The clear acts on whichever target is current, so the push has to come first. The target stays
// pushed until the matching end().
void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    renderer()->clearTarget(render::kClearColor | render::kClearDepth | render::kClearStencil,
                            {r, g, b, a}, 0);
}

void RenderTexture::end() {
    renderer()->popRenderTarget();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::clearStencil(int value) {
    renderer()->clearTarget(render::kClearStencil, {}, value);
}

render::Image RenderTexture::newImage() {
    return renderer()->readImage(target_.get());
}

bool RenderTexture::saveToFile(const std::string& name, render::Image::Format format,
                               bool keepAlpha) {
    render::Renderer* r = renderer();
    if (!r) return false;
    // A name such as "shots/a.png" is appended to the writable path, while "/tmp/a.png" is kept as
    // it is. The empty test guards front(), which is undefined on an empty string.
    std::string path = !name.empty() && name.front() == '/'
                           ? name
                           : storage::FileUtils::getInstance().getWritablePath() + name;
    // The queued command holds its own counted reference to the target and a copy of the path,
    // never `this`, so the node may be destroyed before the command runs.
    core::RefPtr<render::RenderTarget> target = target_;
    r->addCommand([r, target, path, format, keepAlpha] {
        r->readImage(target.get()).saveToFile(path, format, keepAlpha);
    });
    return true;
}

// The sprite is not added as a child, so it is tinted and visited by hand here. Copying the
// displayed colour and opacity on every draw lets changes to the node reach the picture.
void RenderTexture::draw(render::Renderer& renderer, const core::Mat4& transform,
                         std::uint32_t flags) {
    sprite_->setColor(getDisplayedColor());
    sprite_->setOpacity(getDisplayedOpacity());
    sprite_->visit(renderer, transform, flags);
}

}  // namespace engine::scene
