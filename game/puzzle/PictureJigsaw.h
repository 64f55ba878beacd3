// A picture cut into a jigsaw at run time by the cutter the build's puzzles are cut with: the
// pieces with their rim, where each sits in the picture, and the faded board with the cuts
// marked on it. A child's own picture and a theme's picture cut into fewer or more pieces than
// it was drawn with are both made this way. Plain pixel work, safe on any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/Image.h"
#include "jigsaw/GridChoice.h"

namespace game {

class PictureJigsaw {
  public:
    // Cuts `picture` (at least 64 pixels a side) into `grid`; the same seed cuts the same
    // pieces. Fully clear pixels stay out of every piece and off the board's cut lines.
    static PictureJigsaw cut(const engine::render::Image& picture, jigsaw::Grid grid,
                             std::uint32_t seed);

    jigsaw::Grid grid;
    std::vector<engine::render::Image> pieces;  // row by row from the top-left
    // Each piece's top-left corner in the picture, in pixels from its top-left.
    std::vector<engine::core::Vec2> positions;
    engine::render::Image board;
};

}  // namespace game
