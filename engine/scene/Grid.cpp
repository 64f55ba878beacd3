// Grid: the node's picture in an offscreen target, shown through moved tile corners.
#include "engine/scene/Grid.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine::scene {

Grid* Grid::create(int cols, int rows, const core::Size& size) {
    return core::autoreleasedOrNull(new Grid(std::max(cols, 1), std::max(rows, 1), size), true);
}

Grid::Grid(int cols, int rows, const core::Size& size) : cols_(cols), rows_(rows), size_(size) {
    for (int j = 0; j <= rows_; ++j)
        for (int i = 0; i <= cols_; ++i)
            original_.emplace_back(
                size_.width * static_cast<float>(i) / static_cast<float>(cols_),
                size_.height * static_cast<float>(j) / static_cast<float>(rows_));
    vertices_ = original_;
}

bool Grid::begin(render::Renderer& renderer) {
    const int w = static_cast<int>(std::ceil(size_.width));
    const int h = static_cast<int>(std::ceil(size_.height));
    // Made on first use, so a grid built where no picture can be drawn costs nothing.
    if (!target_ && w > 0 && h > 0) target_ = render::RenderTarget::create(w, h, false);
    if (!target_) return false;
    renderer.pushRenderTarget(target_.get());
    renderer.clearTarget(render::kClearColor, {0.f, 0.f, 0.f, 0.f});
    return true;
}

void Grid::end(render::Renderer& renderer, const core::Mat4& transform) {
    renderer.popRenderTarget();
    render::Texture2D* picture = target_->getTexture();
    // The picture's own size may be rounded up from the node's.
    const float uScale = size_.width / static_cast<float>(target_->getWidth());
    const float vScale = size_.height / static_cast<float>(target_->getHeight());
    const auto u = [&](const core::Vec2& p) { return p.x / size_.width * uScale; };
    // A target keeps its rows bottom first, unlike a decoded picture.
    const auto v = [&](const core::Vec2& p) { return p.y / size_.height * vScale; };
    // The node's opacity and colour are already in the picture.
    const core::Color4B white;
    for (int j = 0; j < rows_; ++j)
        for (int i = 0; i < cols_; ++i) {
            const std::size_t corners[4] = {index(i, j), index(i + 1, j), index(i, j + 1),
                                            index(i + 1, j + 1)};
            render::LocalQuad quad{};
            for (int k = 0; k < 4; ++k) {
                const core::Vec2& at = vertices_[corners[k]];
                const core::Vec2& from = original_[corners[k]];
                quad.x[k] = at.x;
                quad.y[k] = at.y;
                quad.u[k] = u(from);
                quad.v[k] = v(from);
            }
            renderer.addQuad(picture, render::BlendFunc::premultiplied(),
                             renderer.getDefaultProgram(), quad, transform, white);
        }
}

}  // namespace engine::scene
