// Reports sizes first, then the first pixel in reading order with both values. Colours are
// compared without alpha where a piece's rim may have changed them.
#include "tests/tools/puzzles/ImageDiff.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tools::puzzles::testing {
namespace {

std::string describe(const std::uint8_t* p) {
    return "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) +
           "," + std::to_string(p[3]) + ")";
}

std::string sizeDifference(const common::Image& expected, const common::Image& actual) {
    if (expected.width() == actual.width() && expected.height() == actual.height()) return {};
    return "size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height()) +
           ", expected " + std::to_string(expected.width()) + "x" +
           std::to_string(expected.height());
}

bool sameColour(const std::uint8_t* a, const std::uint8_t* b) {
    return std::equal(a, a + 3, b);
}

// How far in from a piece's edge the cutter's rim may change colours: three ink pixels and a
// pale one.
constexpr int kRimReach = 4;

// A pixel is next to a cut within `reach` when a pixel up to `reach` steps left, right, up or
// down lies in another piece or off the picture.
bool nextToCut(const std::vector<int>& owners, int width, int height, int x, int y, int reach) {
    const int own = owners[static_cast<std::size_t>(y) * width + x];
    for (int d = 1; d <= reach; ++d)
        for (auto [nx, ny] : {std::pair{x - d, y}, {x + d, y}, {x, y - d}, {x, y + d}}) {
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) return true;
            if (owners[static_cast<std::size_t>(ny) * width + nx] != own) return true;
        }
    return false;
}

std::string firstDifferenceAwayFromCuts(const common::Image& expected, const common::Image& actual,
                                        const std::vector<int>& owners, int reach) {
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const std::uint8_t *e = expected.pixel(x, y), *a = actual.pixel(x, y);
            const bool colourCounts =
                !nextToCut(owners, expected.width(), expected.height(), x, y, reach);
            if (e[3] != a[3] || (colourCounts && !sameColour(e, a)))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
                       describe(a) + ", expected " + describe(e);
        }
    return {};
}

double shareChangedAlongCuts(const common::Image& expected, const common::Image& actual,
                             const std::vector<int>& owners) {
    int along = 0, changed = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            if (owners[static_cast<std::size_t>(y) * expected.width() + x] < 0 ||
                !nextToCut(owners, expected.width(), expected.height(), x, y, 1))
                continue;
            ++along;
            if (!sameColour(expected.pixel(x, y), actual.pixel(x, y))) ++changed;
        }
    return along == 0 ? 0.0 : static_cast<double>(changed) / along;
}

}  // namespace

std::string firstDifferenceBesideTheRim(const common::Image& expected, const common::Image& actual,
                                        const std::vector<int>& owners) {
    if (std::string size = sizeDifference(expected, actual); !size.empty()) return size;
    if (std::string away = firstDifferenceAwayFromCuts(expected, actual, owners, kRimReach);
        !away.empty())
        return away;
    const double marked = shareChangedAlongCuts(expected, actual, owners);
    if (marked < 0.5)
        return "the rim marks only " + std::to_string(static_cast<int>(marked * 100)) +
               " % of the pixels along the cuts";
    return {};
}

}  // namespace tools::puzzles::testing
