// Picture files chosen by extension: .png (straight alpha) or .jpg/.jpeg (flattened on white).
#pragma once

#include <string>

#include "tools/common/Image.h"

namespace tools::common {

// Throws std::runtime_error for any other extension, and for unreadable files.
Image readPicture(const std::string& path);

// jpegQuality (1..100) matters only for JPEG. Written atomically.
void writePicture(const std::string& path, const Image& image, int jpegQuality);

}  // namespace tools::common
