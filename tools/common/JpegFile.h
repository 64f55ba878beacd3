// JPEG files for the tools (backgrounds and splash pictures), through libjpeg because cairo
// has no JPEG writer.
#pragma once

#include <string>

#include "tools/common/Image.h"

namespace tools::common {

// Decoded to RGBA with alpha 255. Throws std::runtime_error naming the file on failure.
Image readJpeg(const std::string& path);

// JPEG has no alpha, so the picture is flattened onto white first, as the game would show a
// translucent edge over a white page. quality is libjpeg's 1..100. Written atomically.
void writeJpeg(const std::string& path, const Image& image, int quality);

}  // namespace tools::common
