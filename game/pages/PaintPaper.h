// The sheet of paper a colouring picture lies on: white, exactly the picture's size, with an
// ink edge just outside it and a flat shadow. The picture's lines run to its edges, so they end
// on the paper's edge instead of in mid-air, and the backdrop's props stay behind the sheet.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace game {

class PaintPaper {
  public:
    // A node of the sheet for a picture drawn over `picture` (window points) on a window
    // `windowHeight` tall; the edge and the shadow are sized by the window.
    static engine::scene::Node* create(const engine::core::Rect& picture, float windowHeight);
    // How far the ink edge reaches out of the picture, in window points.
    static float edgeWidth(float windowHeight);
};

}  // namespace game
