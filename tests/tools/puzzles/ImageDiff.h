// Pixel-for-pixel comparison of a cut picture with its pieces put back, naming the first
// pixel that differs.
#pragma once

#include <string>
#include <vector>

#include "tools/common/Image.h"

namespace tools::puzzles::testing {

// The pieces put back against the picture they were cut from. Each piece carries a rim of
// light and shade up to two pixels in from its edge, so colours are compared exactly only
// away from the cuts; alpha is compared everywhere (every piece keeps its exact shape), and at
// least half the pixels right on a cut must be marked, or the rim would not show. owners gives
// each pixel's piece (-1 for none), row by row. Empty when all of that holds.
std::string firstDifferenceBesideTheRim(const common::Image& expected, const common::Image& actual,
                                        const std::vector<int>& owners);

}  // namespace tools::puzzles::testing
