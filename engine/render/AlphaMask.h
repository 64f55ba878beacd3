// Which texels of a picture are not fully transparent, one bit a texel, rows top first: what a
// touch on the picture asks ("is there something under the finger?"), answered from memory
// without drawing or reading back from the GPU. Made once from the decoded pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::render {

class AlphaMask {
  public:
    // `rgba`: width x height pixels of four bytes, rows top first.
    AlphaMask(const std::uint8_t* rgba, int width, int height);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // Texel (x, y) counted from the top-left has an alpha above 0; false outside the picture.
    bool isOpaqueAt(int x, int y) const;
    std::size_t getByteCount() const { return bits_.size() * sizeof(std::uint64_t); }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint64_t> bits_;
};

}  // namespace engine::render
