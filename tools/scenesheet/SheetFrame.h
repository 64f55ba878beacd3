// One frame of a packed sprite sheet, cut out of its atlas as the sprite-frame cache shows it.
#pragma once

#include <string>
#include <vector>

#include "tools/common/Image.h"

namespace tools::scenesheet {

// sheetPath is the .plist; its atlas is named in its metadata and lies beside it. Throws
// std::runtime_error when the sheet has no such frame.
common::Image readSheetFrame(const std::string& sheetPath, const std::string& frame);

// Every frame the sheet names, in the plist's order. Throws std::runtime_error when the plist
// does not parse.
std::vector<std::string> sheetFrameNames(const std::string& sheetPath);

}  // namespace tools::scenesheet
