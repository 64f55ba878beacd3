// A picture in memory as the tools pass it around: 8-bit RGBA, straight (not premultiplied)
// alpha, rows top to bottom with no padding, exactly the bytes a PNG stores.
#pragma once

#include <cstdint>
#include <vector>

namespace tools::common {

class Image {
  public:
    Image() = default;
    // Fully transparent black, the state every empty pixel of an asset must have.
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    std::uint8_t* pixel(int x, int y) { return &rgba_[index(x, y)]; }
    const std::uint8_t* pixel(int x, int y) const { return &rgba_[index(x, y)]; }
    std::uint8_t* data() { return rgba_.data(); }
    const std::uint8_t* data() const { return rgba_.data(); }

    // Copies all of src with its top-left corner at (x, y); src must fit inside.
    void paste(const Image& src, int x, int y);

  private:
    std::size_t index(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)) *
               4;
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace tools::common
