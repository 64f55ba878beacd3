// Frame copying and edge extrusion for the atlas.
#include "tools/sheetpack/AtlasImage.h"

#include <algorithm>
#include <cstring>

namespace tools::sheetpack {

// Paints each frame at the position with the same index, together with a border cloned from its
// edges; every frame must be at least one pixel wide and high, or the clamps get an upper bound of
// -1.
common::Image composeAtlas(const std::vector<common::Image>& frames, const AtlasLayout& layout,
                           int padding) {
    common::Image atlas(layout.width, layout.height);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const common::Image& frame = frames[i];
        const FramePosition at = layout.positions[i];
        for (int dy = -padding; dy < frame.height() + padding; ++dy) {
            // With height 10 and padding 2, dy runs from -2 to 11: -2 and -1 read row 0, 10 and 11
            // read row 9.
            const int sourceY = std::clamp(dy, 0, frame.height() - 1);
            for (int dx = -padding; dx < frame.width() + padding; ++dx) {
                const int sourceX = std::clamp(dx, 0, frame.width() - 1);
                std::memcpy(atlas.pixel(at.x + dx, at.y + dy), frame.pixel(sourceX, sourceY), 4);
            }
        }
    }
    return atlas;
}

}  // namespace tools::sheetpack
