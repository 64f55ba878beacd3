// Pixel storage of the tools' straight-alpha image.
#include "tools/common/Image.h"

#include <cstring>
#include <stdexcept>

namespace tools::common {

// Allocates a picture as zeroed bytes, four per pixel, and copies whole pictures into it row by
// row.
Image::Image(int width, int height)
    : width_(width),
      height_(height),
      rgba_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("negative image size");
    }
}

void Image::paste(const Image& src, int x, int y) {
    // Checked before anything is copied, so a picture that does not fit leaves this one unchanged.
    // Ending exactly at the right or bottom edge is allowed.
    if (x < 0 || y < 0 || x + src.width() > width_ || y + src.height() > height_) {
        throw std::out_of_range("pasted image does not fit");
    }
    const std::size_t rowBytes = static_cast<std::size_t>(src.width()) * 4;
    for (int row = 0; row < src.height(); ++row) {
        std::memcpy(pixel(x, y + row), src.pixel(0, row), rowBytes);
    }
}

}  // namespace tools::common
