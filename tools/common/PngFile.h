// PNG files for the tools, read and written without loss: what is in the Image is exactly
// what lands on disk, so packing or copying a picture never changes a pixel.
#pragma once

#include <string>

#include "tools/common/Image.h"

namespace tools::common {

// Any PNG, converted to 8-bit RGBA. Throws std::runtime_error naming the file on failure.
Image readPng(const std::string& path);

// 8-bit RGBA with straight alpha, written atomically. Throws std::runtime_error on failure.
void writePng(const std::string& path, const Image& image);

}  // namespace tools::common
