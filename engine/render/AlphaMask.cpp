// Packing the alpha channel into bits.
#include "engine/render/AlphaMask.h"

namespace engine::render {

// A null pointer or a side of zero or less gives a 0 x 0 mask without words. The other members are
// computed from width_, so it must stay declared first. Adding 63 rounds up: 65 texels take two
// words.
AlphaMask::AlphaMask(const std::uint8_t* rgba, int width, int height)
    : width_(width > 0 && height > 0 && rgba ? width : 0),
      height_(width_ ? height : 0),
      bits_((static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) + 63) / 64) {
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    for (std::size_t i = 0; i < count; ++i)
        if (rgba[4 * i + 3] != 0) bits_[i / 64] |= std::uint64_t{1} << (i % 64);
}

bool AlphaMask::isOpaqueAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    // Must match the constructor's numbering: in a mask 10 wide, texel (3, 2) is 23.
    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                          static_cast<std::size_t>(x);
    return (bits_[i / 64] >> (i % 64)) & 1u;
}

}  // namespace engine::render
