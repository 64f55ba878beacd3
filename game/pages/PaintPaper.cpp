// Plain coloured rectangles: the sheet needs no picture file, so every theme and every
// picture of the child's own gets the same paper.
#include "game/pages/PaintPaper.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/LayerColor.h"

namespace game {
namespace {

constexpr engine::core::Color4B kPaper{255, 255, 255, 255};
constexpr engine::core::Color4B kInk{0x2b, 0x23, 0x40, 255};
constexpr engine::core::Color4B kShadow{0x2b, 0x23, 0x40, 70};
// As heavy as the scene characters' outlines: 4 px on a 1280x800 window.
constexpr float kEdgeShare = 0.005f;
constexpr float kShadowShare = 0.012f;

engine::scene::LayerColor* block(engine::core::Color4B colour, float x, float y, float width,
                                 float height) {
    auto* layer = engine::scene::LayerColor::create(colour, width, height);
    if (layer) layer->setPosition(x, y);
    return layer;
}

}  // namespace

float PaintPaper::edgeWidth(float windowHeight) {
    return std::max(2.f, std::round(windowHeight * kEdgeShare));
}

engine::scene::Node* PaintPaper::create(const engine::core::Rect& picture, float windowHeight) {
    auto* sheet = engine::scene::Node::create();
    if (!sheet) return nullptr;
    const float edge = edgeWidth(windowHeight);
    const float drop = std::round(windowHeight * kShadowShare);
    const float x = picture.getMinX() - edge, y = picture.getMinY() - edge;
    const float w = picture.size.width + 2.f * edge, h = picture.size.height + 2.f * edge;
    for (engine::scene::LayerColor* part :
         {block(kShadow, x + drop, y - drop, w, h), block(kInk, x, y, w, h),
          block(kPaper, picture.getMinX(), picture.getMinY(), picture.size.width,
                picture.size.height)})
        if (part) sheet->addChild(part);
    return sheet;
}

}  // namespace game
