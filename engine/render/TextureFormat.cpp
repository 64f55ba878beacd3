// TextureFormat: the flat-colour test and the conversion to RGB565.
#include "engine/render/TextureFormat.h"

#include <cstdlib>

namespace engine::render {

namespace {

// Neighbours this close but not equal are a gradient's steps, which 565 would merge into bands.
constexpr int kGentleStep = 3;

// Tests the alpha byte of each pixel and stops at the first that is not 255. RGB565 has no room
// for alpha, so one such pixel rules it out.
bool opaque(const std::uint8_t* rgba, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (rgba[i * 4 + 3] != 255) return false;
    return true;
}

// True when the colours differ but no channel differs by more than kGentleStep. Equal pixels are
// flat colour and do not count.
bool gentleStep(const std::uint8_t* a, const std::uint8_t* b) {
    if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) return false;
    return std::abs(a[0] - b[0]) <= kGentleStep && std::abs(a[1] - b[1]) <= kGentleStep &&
           std::abs(a[2] - b[2]) <= kGentleStep;
}

// Scales 0..255 to 0..top, and adding 127 rounds to nearest. For 128 in 5 bits: (128 * 31 + 127) /
// 255 = 16, where plain division would give 15.
std::uint16_t rounded(std::uint8_t value, int bits) {
    const int top = (1 << bits) - 1;
    return static_cast<std::uint16_t>((value * top + 127) / 255);
}

}  // namespace

TextureFormat formatForPicture(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width < 2 || height < 1) return TextureFormat::Rgba8888;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (count < kSmallestRgb565Texels || !opaque(rgba, count)) return TextureFormat::Rgba8888;
    const std::size_t pairs =
        static_cast<std::size_t>(width - 1) * static_cast<std::size_t>(height);
    // Only horizontal neighbours are compared. A 256 x 256 picture has 255 * 256 = 65280 pairs, so
    // 1305 gentle steps are allowed and the 1306th ends the scan with RGBA8888.
    const auto allowed = static_cast<std::size_t>(kMostGentleSteps * static_cast<double>(pairs));
    std::size_t gentle = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x + 1 < width; ++x)
            if (gentleStep(row + x * 4, row + x * 4 + 4) && ++gentle > allowed)
                return TextureFormat::Rgba8888;
    }
    return TextureFormat::Rgb565;
}

// Red takes the top 5 bits, green the middle 6, blue the low 5, and alpha is dropped. (255, 128,
// 0) gives 31, 32 and 0, packed as 0xFC00.
std::vector<std::uint16_t> toRgb565(const std::uint8_t* rgba, std::size_t count) {
    std::vector<std::uint16_t> words(count);
    for (std::size_t i = 0; i < count; ++i, rgba += 4)
        words[i] = static_cast<std::uint16_t>(rounded(rgba[0], 5) << 11 | rounded(rgba[1], 6) << 5 |
                                              rounded(rgba[2], 5));
    return words;
}

}  // namespace engine::render
