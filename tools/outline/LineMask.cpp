// The square closing is done as separable row and column passes with a running count, so
// its cost does not grow with the radius.
#include "tools/outline/LineMask.h"

namespace tools::outline {

LineMask::LineMask(const common::Image& layer, double threshold)
    : width_(layer.width()),
      height_(layer.height()),
      cells_(static_cast<std::size_t>(width_) * height_) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const std::uint8_t* p = layer.pixel(x, y);
            double darkness = 1.0 - (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255.0;
            double ink = p[3] / 255.0 * darkness;
            cells_[static_cast<std::size_t>(y) * width_ + x] = ink >= threshold ? 1 : 0;
        }
    }
}

void LineMask::close(int radius) {
    if (radius <= 0) {
        return;
    }
    pass(true, radius, true);
    pass(false, radius, true);
    pass(true, radius, false);
    pass(false, radius, false);
}

void LineMask::pass(bool alongRows, int radius, bool grow) {
    int length = alongRows ? width_ : height_;
    int lines = alongRows ? height_ : width_;
    std::size_t step = alongRows ? 1 : static_cast<std::size_t>(width_);
    std::size_t across = alongRows ? static_cast<std::size_t>(width_) : 1;
    // Outside the picture: nothing to grow from, but nothing to shrink away from either.
    std::uint8_t outside = grow ? 0 : 1;
    std::vector<std::uint8_t> source(length);
    for (int l = 0; l < lines; ++l) {
        std::uint8_t* cells = cells_.data() + l * across;
        for (int i = 0; i < length; ++i) {
            source[i] = cells[i * step];
        }
        auto at = [&](int i) { return i < 0 || i >= length ? outside : source[i]; };
        int count = 0;
        for (int i = -radius; i <= radius; ++i) {
            count += at(i);
        }
        int window = 2 * radius + 1;
        for (int i = 0; i < length; ++i) {
            cells[i * step] = grow ? (count > 0) : (count == window);
            count += at(i + radius + 1) - at(i - radius);
        }
    }
}

}  // namespace tools::outline
