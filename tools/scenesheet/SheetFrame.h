// One frame of a packed sprite sheet, cut out of its atlas as the sprite-frame cache shows it.
#pragma once

#include <string>

#include "tools/common/Image.h"

namespace tools::scenesheet {

// sheetPath is the .plist; its atlas is named in its metadata and lies beside it. Throws
// std::runtime_error when the sheet has no such frame.
common::Image readSheetFrame(const std::string& sheetPath, const std::string& frame);

}  // namespace tools::scenesheet
