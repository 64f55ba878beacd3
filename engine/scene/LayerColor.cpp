// LayerColor: one solid quad over the content box.
#include "engine/scene/LayerColor.h"

#include "engine/core/RedrawRequest.h"
#include "engine/render/PremultipliedAlpha.h"
#include "engine/render/Renderer.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Director.h"

namespace engine::scene {

LayerColor* LayerColor::create(const core::Color4B& color) {
    const core::Size& win = Director::getInstance().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const core::Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return core::autoreleasedOrNull(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const core::Color4B& color, float width, float height) {
    // The base init runs first, so the size, colour and opacity set below are the ones that stay.
    // A failed init returns false, and create() then hands back null.
    if (!Layer::init()) return false;
    setContentSize({width, height});
    // The colour is split over the node's own properties, so {0, 0, 0, 128} becomes black at
    // opacity 128 and a later setOpacity() replaces that 128.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::setBlendFunc(render::BlendFunc blend) {
    if (blend == blend_) return;
    blend_ = blend;
    core::RedrawRequest::request();
}

void LayerColor::draw(render::Renderer& renderer, const core::Mat4& transform, std::uint32_t) {
    // Worked out on each draw from the displayed values, so a cascading parent's fade shows
    // without any rebuild here.
    core::Color4B color = render::vertexColorFor(getDisplayedColor(), getDisplayedOpacity(), true);
    auto quad = render::LocalQuad::make({{}, getContentSize()}, 0.f, 0.f, 1.f, 1.f);
    renderer.addQuad(renderer.getWhiteTexture(), blend_, nullptr, quad, transform, color);
}

}  // namespace engine::scene
