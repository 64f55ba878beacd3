// The areas a child can colour: 4-connected groups of non-line pixels, the way the paint
// page's fill spreads (a line one pixel wide along a diagonal still separates two areas).
#pragma once

#include <cstddef>
#include <vector>

#include "tools/outline/LineMask.h"

namespace tools::outline {

struct Region {
    int pixels = 0;
    int x = 0, y = 0;  // its first pixel in reading order, to point at it in messages
};

class RegionMap {
  public:
    explicit RegionMap(const LineMask& mask);

    // Index into regions(), or -1 on a line pixel.
    int label(int x, int y) const { return labels_[static_cast<std::size_t>(y) * width_ + x]; }
    const std::vector<Region>& regions() const { return regions_; }

  private:
    int width_;
    std::vector<int> labels_;
    std::vector<Region> regions_;
};

}  // namespace tools::outline
