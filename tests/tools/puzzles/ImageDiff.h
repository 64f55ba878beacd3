// Pixel-for-pixel comparison of two pictures, naming the first pixel that differs.
#pragma once

#include <string>

#include "tools/common/Image.h"

namespace tools::puzzles::testing {

// Empty when both have the same size and the same bytes.
std::string firstDifference(const common::Image& expected, const common::Image& actual);

}  // namespace tools::puzzles::testing
