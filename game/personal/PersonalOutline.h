// A colouring page made from a picture of the child's own: the picture is parted into areas
// of like colour (the edges between them are where the colour changes most), and the borders
// of those areas are drawn as thick near-black lines. The areas are closed by construction;
// small ones are merged into their most alike neighbour, so a finger can fill each, and there
// are never more than the paint page tells apart. Plain pixel work, safe on any thread.
#pragma once

#include <vector>

#include "engine/render/Image.h"

namespace game {

class PersonalOutline {
  public:
    // The most areas a page gets; the paint page tells up to 99 apart.
    static constexpr int kMostAreas = 60;
    // No area, after the lines are drawn, is smaller than this share of the page.
    static constexpr double kSmallestAreaShare = 0.001;

    // The lines' width, in pixels, on a page of that size: 7 on a page 768 pixels high, in
    // step with the page, always odd.
    static int lineWidthFor(int width, int height);
    // Line art the size of `picture`: opaque (0, 0, 0) lines on fully clear pixels.
    static PersonalOutline make(const engine::render::Image& picture);

    engine::render::Image lines;
    // The areas of clear pixels, 4-connected, with their sizes: the page's outside (the strip
    // round the frame) and the areas a child can fill inside it.
    std::vector<int> areaSizes;
    // At least two areas inside the frame: something to colour.
    bool usable() const { return areaSizes.size() >= 3; }

    // Clear areas of any line art (alpha 0 is clear), 4-connected; `label` gets each pixel's
    // area or -1 on a line.
    static std::vector<int> clearAreas(const engine::render::Image& art, std::vector<int>& label);
};

}  // namespace game
