// The picture codec behind Image, implemented by a backend (pngjpeg/). Thread-safe, no GL.
// Pictures may come from the internet, so only PNG and JPEG are taken, told apart by their
// signature before any decoder sees the bytes, and their declared size is checked before
// any pixel memory is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render::codec {

// The largest width and height taken: the biggest picture the game ships is under 2600 px a
// side, common GL ES drivers cap textures at 4096, and 4096 x 4096 RGBA is 64 MB.
inline constexpr int kMaxPictureSide = 4096;
// A picture file larger than this is refused before it is decoded: a 4096 x 4096 picture
// compresses to less.
inline constexpr std::size_t kLargestPictureFile = std::size_t{64} << 20;

// The most a decode takes, read from the header before any pixel memory: a side, and the
// pixels in all. Pictures from outside the game (the network) are given tighter bounds.
struct PictureBounds {
    int maxSide = kMaxPictureSide;
    std::int64_t maxPixels = std::int64_t{kMaxPictureSide} * kMaxPictureSide;

    bool allow(std::int64_t width, std::int64_t height) const {
        return width <= maxSide && height <= maxSide && width * height <= maxPixels;
    }
};

enum class DecodeResult {
    Ok,
    NotPngOrJpeg,  // refused by its first bytes
    TooLarge,      // its header declares more than the bounds allow
    Damaged,       // truncated or corrupt: stops at the first fault
};

// RGBA8888, top row first.
DecodeResult decode(const std::uint8_t* bytes, std::size_t length, std::vector<std::uint8_t>& rgba,
                    int& width, int& height, const PictureBounds& bounds = {});
// PNG (with alpha) or JPEG (quality 90) of top-row-first RGBA; empty on failure.
std::string encodePng(const std::uint8_t* rgba, int width, int height);
std::string encodeJpeg(const std::uint8_t* rgba, int width, int height);

}  // namespace engine::render::codec
