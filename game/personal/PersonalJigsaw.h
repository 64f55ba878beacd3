// A picture of the child's own cut into a jigsaw of 8 to 12 pieces by the cutter the build's
// puzzles are cut with: the pieces with their rim, where each sits in the picture, and the
// faded board with the cuts marked on it. Plain pixel work, safe on any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/Image.h"

namespace game {

class PersonalJigsaw {
  public:
    struct Grid {
        int rows = 0, cols = 0;
    };

    // The rows and columns, 8 to 12 pieces, whose pieces are closest to square.
    static Grid gridFor(int width, int height);
    // Cuts `picture` (opaque, at least 64 pixels a side); the same seed cuts the same pieces.
    static PersonalJigsaw cut(const engine::render::Image& picture, std::uint32_t seed);

    Grid grid;
    std::vector<engine::render::Image> pieces;  // row by row from the top-left
    // Each piece's top-left corner in the picture, in pixels from its top-left.
    std::vector<engine::core::Vec2> positions;
    engine::render::Image board;
};

}  // namespace game
