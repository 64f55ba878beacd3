// The thin bevel every piece picture carries: its outermost pixels lightened where the edge
// faces the upper left and darkened where it faces the lower right, so a loose piece stands
// out on a scene of its own colours. Drawn inside the piece's own pixels: its shape, alpha and
// the colours away from its edge stay the picture's.
#pragma once

#include <cstdint>

#include "jigsaw/PieceMap.h"

namespace jigsaw {

class PieceRim {
  public:
    // How many pixels in from the edge the rim reaches.
    static constexpr int kWidth = 2;

    // rgba holds piece k cut out of the picture at map.box(k): straight-alpha RGBA rows of
    // the box's width, top row first, no padding.
    static void bake(std::uint8_t* rgba, const PieceMap& map, int k, int pictureWidth,
                     int pictureHeight);
};

}  // namespace jigsaw
