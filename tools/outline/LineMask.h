// Which pixels of a rendered line layer are lines. A pixel counts as ink by how dark it would
// look over white (alpha times darkness), so dark lines are found on a transparent background
// and on a white one alike, and the soft antialiased rim of a line is cut at one level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/common/Image.h"

namespace tools::outline {

class LineMask {
  public:
    // `threshold` in (0, 1]: the ink a pixel needs to be a line.
    LineMask(const common::Image& layer, double threshold);

    // Morphological closing with a (2 radius + 1)-pixel square: grow the lines by `radius`,
    // then shrink them back. Gaps up to 2 radius pixels wide are bridged; every original line
    // pixel stays a line (the picture's edge counts as line while shrinking, so lines running
    // off the edge are not eaten away).
    void close(int radius);

    int width() const { return width_; }
    int height() const { return height_; }
    bool line(int x, int y) const { return cells_[static_cast<std::size_t>(y) * width_ + x] != 0; }

  private:
    // One pass of the square along rows or columns: a cell becomes line when any (grow) or all
    // (shrink) cells within `radius` along that direction are line.
    void pass(bool alongRows, int radius, bool grow);

    int width_;
    int height_;
    std::vector<std::uint8_t> cells_;
};

}  // namespace tools::outline
