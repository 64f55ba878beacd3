// The text atlas a skeleton reads beside its JSON: one page picture and the named regions on
// it, unrotated, in the page/region line layout the skeleton runtime parses.
#pragma once

#include <string>
#include <vector>

#include "tools/sheetpack/SheetPlist.h"

namespace tools::sheetpack {

std::string textAtlas(const std::vector<PackedFrame>& regions, const std::string& pageFileName,
                      int pageWidth, int pageHeight);

}  // namespace tools::sheetpack
