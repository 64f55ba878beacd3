// Pixel conversions between straight and premultiplied alpha (rules in the header).
#include "engine/render/PremultipliedAlpha.h"

namespace engine::render {

// Converts RGBA bytes in place, adding half the divisor before dividing to round to nearest:
// colour 200 at alpha 128 becomes 100, and 100 goes back to 199.
void premultiplyPixels(std::uint8_t* rgba, std::size_t pixelCount) {
    for (std::size_t i = 0; i < pixelCount; ++i, rgba += 4) {
        unsigned a = rgba[3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c)
            rgba[c] = static_cast<std::uint8_t>((rgba[c] * a + 127) / 255);
    }
}

void unpremultiplyPixels(std::uint8_t* rgba, std::size_t pixelCount) {
    for (std::size_t i = 0; i < pixelCount; ++i, rgba += 4) {
        unsigned a = rgba[3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            // Alpha 0 would divide by zero; colour greater than its alpha would pass 255, hence
            // the clamp.
            unsigned v = a == 0 ? 0 : (rgba[c] * 255 + a / 2) / a;
            rgba[c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
        }
    }
}

}  // namespace engine::render
