// Labelling with an explicit stack: large regions would overflow a recursive fill.
#include "tools/outline/RegionMap.h"

#include <utility>

namespace tools::outline {

// Gives each non-line pixel the index of its 4-connected group. A first scan marks the open
// pixels, and a second starts a fill at each one still marked. As that scan goes row by row, ids
// follow the reading order of the regions' first pixels, and the starting pixel becomes the
// region's x and y.
RegionMap::RegionMap(const LineMask& mask)
    : width_(mask.width()), labels_(static_cast<std::size_t>(mask.width()) * mask.height(), -1) {
    int width = mask.width(), height = mask.height();
    std::vector<std::pair<int, int>> stack;
    constexpr int kUnvisited = -2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!mask.line(x, y)) {
                labels_[static_cast<std::size_t>(y) * width + x] = kUnvisited;
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (label(x, y) != kUnvisited) {
                continue;
            }
            int id = static_cast<int>(regions_.size());
            Region region{0, x, y};
            labels_[static_cast<std::size_t>(y) * width + x] = id;
            stack.push_back({x, y});
            while (!stack.empty()) {
                auto [px, py] = stack.back();
                stack.pop_back();
                ++region.pixels;
                const std::pair<int, int> next[] = {
                    {px, py - 1}, {px, py + 1}, {px - 1, py}, {px + 1, py}};
                for (auto [nx, ny] : next) {
                    if (nx >= 0 && ny >= 0 && nx < width && ny < height &&
                        label(nx, ny) == kUnvisited) {
                        // Labelled on push, not on pop, so a pixel reached from two neighbours
                        // enters the stack once and counts once in region.pixels.
                        labels_[static_cast<std::size_t>(ny) * width + nx] = id;
                        stack.push_back({nx, ny});
                    }
                }
            }
            // Stored only when its count is complete; id was the size before this push, so it is
            // the region's index.
            regions_.push_back(region);
        }
    }
}

}  // namespace tools::outline
