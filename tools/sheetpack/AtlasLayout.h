// Where each frame goes in a sheet's atlas: unrotated, each frame ringed by padding so that
// filtering at its edge never samples a neighbour.
#pragma once

#include <vector>

namespace tools::sheetpack {

struct FrameSize {
    int width = 0;
    int height = 0;
};

struct FramePosition {
    int x = 0;  // top-left of the frame's own pixels, padding excluded
    int y = 0;
};

struct AtlasLayout {
    int width = 0;
    int height = 0;
    std::vector<FramePosition> positions;  // in the order of the frames given
};

// Packs in shelves, trying every shelf width that ends on a frame boundary and keeping the
// one with the shortest longer side (then the smallest area). Frames of one size come out
// as a near-square grid.
AtlasLayout layoutAtlas(const std::vector<FrameSize>& frames, int padding);

}  // namespace tools::sheetpack
