// A picture of the child's own brought to the size the game draws it: resampled to fit inside
// a box and laid on white, so every pixel is opaque. Plain pixel work, safe on any thread.
#pragma once

#include "engine/render/Image.h"

namespace game {

class PictureFit {
  public:
    // The largest size of the picture's shape inside maxWidth x maxHeight (at least 1 x 1),
    // each pixel the average of the pixels it covers (the nearest one when enlarging).
    static engine::render::Image fitInside(const engine::render::Image& picture, int maxWidth,
                                           int maxHeight);
};

}  // namespace game
