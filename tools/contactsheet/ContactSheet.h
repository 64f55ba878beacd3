// A review page: each picture scaled to fit one grid cell, over a checkerboard so that its
// transparency shows, with its file name and pixel size underneath.
#pragma once

#include <string>
#include <vector>

#include "tools/common/Image.h"

namespace tools::contactsheet {

struct Picture {
    std::string label;  // the file name, as the game asks for it
    common::Image image;
};

common::Image makeContactSheet(const std::vector<Picture>& pictures);

}  // namespace tools::contactsheet
