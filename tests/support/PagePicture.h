// Atlas page pictures for skeleton tests: a transparent PNG with solid rectangles painted on
// it, so a test knows which colour every region of its atlas shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace tests {

struct PaintedRect {
    int x, y, width, height;  // pixels from the picture's top-left
    std::uint8_t r, g, b;
};

// Opaque rectangles on a transparent page; false when the file cannot be written.
inline bool writePagePicture(const std::string& path, int width, int height,
                             const std::vector<PaintedRect>& rects) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    for (const PaintedRect& rect : rects)
        for (int y = rect.y; y < rect.y + rect.height; ++y)
            for (int x = rect.x; x < rect.x + rect.width; ++x) {
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                p[0] = rect.r, p[1] = rect.g, p[2] = rect.b, p[3] = 255;
            }
    engine::render::Image image;
    return image.initWithRawData(rgba.data(), width, height) &&
           image.saveToFile(path, engine::render::Image::Format::Png);
}

}  // namespace tests
