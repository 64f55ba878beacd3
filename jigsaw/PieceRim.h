// The rim every piece picture carries, so a loose piece stands out on any scene, light or
// dark: a dark ink line along its edge with a thin pale line just inside it. Drawn inside the
// piece's own pixels: its shape, alpha and the colours away from its edge stay the picture's.
#pragma once

#include <array>
#include <cstdint>

#include "jigsaw/PieceMap.h"

namespace jigsaw {

class PieceRim {
  public:
    // Pictures are cut at about 1024 px and shown at 0.7 to 0.9 of that, so three ink pixels
    // come out 2 to 3 px wide on the screen.
    static constexpr int kInkWidth = 3;
    static constexpr int kPaleWidth = 1;
    // How many pixels in from the edge the rim reaches.
    static constexpr int kWidth = kInkWidth + kPaleWidth;
    // The game's outline ink, and a cream that a dark scene cannot swallow: whatever lies behind
    // a piece, one of the two stands out from it by a contrast ratio of at least 3.7.
    static constexpr std::array<std::uint8_t, 3> kInk = {0x2b, 0x23, 0x40};
    static constexpr std::array<std::uint8_t, 3> kPale = {0xff, 0xf8, 0xe8};

    // rgba holds piece k cut out of the picture at map.box(k): straight-alpha RGBA rows of
    // the box's width, top row first, no padding.
    static void bake(std::uint8_t* rgba, const PieceMap& map, int k, int pictureWidth,
                     int pictureHeight);
};

}  // namespace jigsaw
