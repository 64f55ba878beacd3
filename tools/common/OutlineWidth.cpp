// Scans are taken in all four directions so that a picture's flat sides, where one direction
// only grazes the outline, are measured across it by the other.
#include "tools/common/OutlineWidth.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tools::common {

namespace {

constexpr std::uint8_t kOpaque = 128;
// The palette's outline colours (Ink, Night) stay below this in every channel; the fills, the
// dark wheels and hair drawn in shades of Ink, and the soft rim between fill and outline do not.
constexpr std::uint8_t kDark = 76;

bool opaque(const std::uint8_t* p) {
    return p[3] >= kOpaque;
}
bool dark(const std::uint8_t* p) {
    return opaque(p) && std::max({p[0], p[1], p[2]}) < kDark;
}

// Walks count pixels from (x, y) in steps (dx, dy), returning the dark run after the first
// opaque pixel, or 0 when the line is see-through or begins with a light pixel.
int runFrom(const Image& image, int x, int y, int dx, int dy, int count) {
    int i = 0;
    while (i < count && !opaque(image.pixel(x + i * dx, y + i * dy)))
        ++i;
    int run = 0;
    while (i < count && dark(image.pixel(x + i * dx, y + i * dy)))
        ++i, ++run;
    return i < count ? run : 0;  // a line dark to its end is a stroke seen lengthwise
}

}  // namespace

double outerOutlineWidth(const Image& image) {
    const int w = image.width(), h = image.height();
    std::vector<int> runs;
    const auto add = [&](int run) {
        if (run > 0) runs.push_back(run);
    };
    for (int y = 0; y < h; ++y) {
        add(runFrom(image, 0, y, 1, 0, w));
        add(runFrom(image, w - 1, y, -1, 0, w));
    }
    for (int x = 0; x < w; ++x) {
        add(runFrom(image, x, 0, 0, 1, h));
        add(runFrom(image, x, h - 1, 0, -1, h));
    }
    if (runs.empty()) return 0;
    // The mean of the middle half: as steady as the median against glancing scans, and not
    // stuck to whole pixels, so a slightly thinner stroke reads slightly thinner.
    std::sort(runs.begin(), runs.end());
    const std::size_t from = runs.size() / 4, to = runs.size() - runs.size() / 4;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += runs[i];
    return sum / static_cast<double>(to - from);
}

}  // namespace tools::common
