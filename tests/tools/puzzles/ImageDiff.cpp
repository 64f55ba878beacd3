// Reports sizes first, then the first pixel in reading order with both values.
#include "tests/tools/puzzles/ImageDiff.h"

#include <algorithm>
#include <cstdint>

namespace tools::puzzles::testing {
namespace {

std::string describe(const std::uint8_t* p) {
    return "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) +
           "," + std::to_string(p[3]) + ")";
}

}  // namespace

std::string firstDifference(const common::Image& expected, const common::Image& actual) {
    if (expected.width() != actual.width() || expected.height() != actual.height()) {
        return "size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height()) +
               ", expected " + std::to_string(expected.width()) + "x" +
               std::to_string(expected.height());
    }
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (!std::equal(expected.pixel(x, y), expected.pixel(x, y) + 4, actual.pixel(x, y))) {
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
                       describe(actual.pixel(x, y)) + ", expected " +
                       describe(expected.pixel(x, y));
            }
        }
    }
    return {};
}

}  // namespace tools::puzzles::testing
