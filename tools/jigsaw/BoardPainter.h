// The board a child builds the puzzle on: the picture, pale and half faded to grey so that
// placed pieces stand out, with the cuts drawn on it as soft grey lines showing where each
// piece goes. Same size as the picture and transparent where the picture is.
#pragma once

#include "jigsaw/JigsawCut.h"
#include "tools/common/Image.h"

namespace tools::jigsaw {

class BoardPainter {
  public:
    static common::Image paint(const common::Image& picture, const ::jigsaw::JigsawCut& cut);
};

}  // namespace tools::jigsaw
