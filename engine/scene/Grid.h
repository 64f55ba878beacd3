// A tile grid a node is drawn through: while a node holds one, its picture (itself and its
// children) is drawn into an offscreen target of its size, and that picture is shown as one
// quad per tile whose corners the running grid action has moved. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/RedrawRequest.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderTarget.h"

namespace engine::render {
class Renderer;
}

namespace engine::scene {

class Grid : public core::Ref {
  public:
    // `cols` x `rows` tiles over an area of `size` points, in the node's own space.
    static Grid* create(int cols, int rows, const core::Size& size);

    int getCols() const { return cols_; }
    int getRows() const { return rows_; }
    // Corner (i, j) counts from the bottom left, 0..cols and 0..rows.
    core::Vec2 getOriginalVertex(int i, int j) const { return original_[index(i, j)]; }
    core::Vec2 getVertex(int i, int j) const { return vertices_[index(i, j)]; }
    void setVertex(int i, int j, const core::Vec2& at) {
        vertices_[index(i, j)] = at;
        core::RedrawRequest::request();
    }

    // Sends what is queued until end() into the grid's picture; false when there is no
    // picture to draw into (no device, an empty node), and then end() must not be called.
    bool begin(render::Renderer& renderer);
    // Shows the picture through the moved tiles at `transform`.
    void end(render::Renderer& renderer, const core::Mat4& transform);

  private:
    Grid(int cols, int rows, const core::Size& size);
    std::size_t index(int i, int j) const {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(cols_ + 1) +
               static_cast<std::size_t>(i);
    }

    int cols_, rows_;
    core::Size size_;
    std::vector<core::Vec2> original_, vertices_;
    core::RefPtr<render::RenderTarget> target_;
};

}  // namespace engine::scene
