// Shelf packing of a sheet's frames.
#include "tools/sheetpack/AtlasLayout.h"

#include <algorithm>
#include <numeric>

namespace tools::sheetpack {

namespace {

AtlasLayout packShelves(const std::vector<FrameSize>& frames, const std::vector<int>& order,
                        int padding, int shelfWidth) {
    AtlasLayout layout;
    layout.positions.resize(frames.size());
    int x = 0;
    int shelfTop = 0;
    int shelfHeight = 0;
    for (const int index : order) {
        const int cellWidth = frames[index].width + 2 * padding;
        const int cellHeight = frames[index].height + 2 * padding;
        if (x > 0 && x + cellWidth > shelfWidth) {
            shelfTop += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        layout.positions[index] = {x + padding, shelfTop + padding};
        x += cellWidth;
        shelfHeight = std::max(shelfHeight, cellHeight);
        layout.width = std::max(layout.width, x);
    }
    layout.height = shelfTop + shelfHeight;
    return layout;
}

// The longer side decides first: it must stay within the GPU's texture limit, and a long
// strip of frames would reach it soonest. Area breaks ties.
bool better(const AtlasLayout& a, const AtlasLayout& b) {
    const int sideA = std::max(a.width, a.height);
    const int sideB = std::max(b.width, b.height);
    if (sideA != sideB) {
        return sideA < sideB;
    }
    return static_cast<long long>(a.width) * a.height < static_cast<long long>(b.width) * b.height;
}

}  // namespace

AtlasLayout layoutAtlas(const std::vector<FrameSize>& frames, int padding) {
    // Tallest first keeps shelves full; the stable sort keeps equal frames in their order.
    std::vector<int> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return frames[a].height > frames[b].height; });
    AtlasLayout best;
    int shelfWidth = 0;
    for (const int index : order) {
        shelfWidth += frames[index].width + 2 * padding;
        AtlasLayout candidate = packShelves(frames, order, padding, shelfWidth);
        if (best.positions.empty() || better(candidate, best)) {
            best = std::move(candidate);
        }
    }
    return best;
}

}  // namespace tools::sheetpack
