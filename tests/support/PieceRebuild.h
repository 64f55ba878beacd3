// Whether a jigsaw's pieces, each put back at its top-left corner, rebuild their picture: every
// seen pixel covered by exactly one piece, nothing outside the picture, and every pixel away
// from its piece's rim the picture's own colour to the bit. The rim every piece carries is
// left out.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/Image.h"
#include "jigsaw/PieceRim.h"

namespace tests {

namespace detail {
inline const std::uint8_t* rgbaAt(const engine::render::Image& image, int x, int y) {
    return image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
}
}  // namespace detail

// The first fault, or "" when the pieces rebuild `picture`.
inline std::string firstRebuildFault(const engine::render::Image& picture,
                                     const std::vector<engine::render::Image>& pieces,
                                     const std::vector<engine::core::Vec2>& corners) {
    using detail::rgbaAt;
    const int w = picture.getWidth(), h = picture.getHeight();
    std::vector<int> owner(static_cast<std::size_t>(w) * h, -1);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const engine::render::Image& piece = pieces[k];
        const int left = static_cast<int>(corners[k].x), top = static_cast<int>(corners[k].y);
        for (int y = 0; y < piece.getHeight(); ++y)
            for (int x = 0; x < piece.getWidth(); ++x) {
                if (rgbaAt(piece, x, y)[3] == 0) continue;
                const int px = left + x, py = top + y;
                if (px < 0 || py < 0 || px >= w || py >= h)
                    return "piece " + std::to_string(k + 1) + " reaches off the picture";
                int& slot = owner[static_cast<std::size_t>(py) * w + px];
                if (slot >= 0)
                    return "pixel " + std::to_string(px) + "," + std::to_string(py) + " twice";
                slot = static_cast<int>(k);
            }
    }
    auto ownerAt = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? -2 : owner[static_cast<std::size_t>(y) * w + x];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int k = ownerAt(x, y);
            const std::string where = std::to_string(x) + "," + std::to_string(y);
            if (k < 0) {
                if (rgbaAt(picture, x, y)[3] != 0) return "pixel " + where + " uncovered";
                continue;
            }
            bool inside = true;
            for (int r = 1; r <= jigsaw::PieceRim::kWidth; ++r)
                inside = inside && ownerAt(x - r, y) == k && ownerAt(x + r, y) == k &&
                         ownerAt(x, y - r) == k && ownerAt(x, y + r) == k;
            if (!inside) continue;
            const std::uint8_t* p = rgbaAt(pieces[k], x - static_cast<int>(corners[k].x),
                                           y - static_cast<int>(corners[k].y));
            if (!std::equal(p, p + 4, rgbaAt(picture, x, y))) return "pixel " + where + " changed";
        }
    return "";
}

}  // namespace tests
