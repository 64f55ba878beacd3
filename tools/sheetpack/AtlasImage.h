// Draws a sheet's atlas: each frame copied unchanged to its place, and its edge pixels
// repeated outwards over its padding, so a filtered sample just outside a frame still reads
// that frame's own colour.
#pragma once

#include <vector>

#include "tools/common/Image.h"
#include "tools/sheetpack/AtlasLayout.h"

namespace tools::sheetpack {

common::Image composeAtlas(const std::vector<common::Image>& frames, const AtlasLayout& layout,
                           int padding);

}  // namespace tools::sheetpack
