// A pixel's ring is its distance to the nearest pixel outside the piece along a row or a
// column, so the line keeps its width round the knobs and along the straight border alike.
#include "jigsaw/PieceRim.h"

#include <algorithm>
#include <cstddef>

namespace jigsaw {

void PieceRim::bake(std::uint8_t* rgba, const PieceMap& map, int k, int pictureWidth,
                    int pictureHeight) {
    const PixelBox& box = map.box(k);
    auto owned = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < pictureWidth && y < pictureHeight && map.owner(x, y) == k;
    };
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            std::uint8_t* p =
                rgba + (static_cast<std::size_t>(y - box.top) * box.width() + (x - box.left)) * 4;
            if (!owned(x, y) || p[3] == 0) continue;
            int ring = 1;
            while (ring <= kWidth && owned(x - ring, y) && owned(x + ring, y) &&
                   owned(x, y - ring) && owned(x, y + ring))
                ++ring;
            if (ring > kWidth) continue;
            const auto& colour = ring <= kInkWidth ? kInk : kPale;
            std::copy(colour.begin(), colour.end(), p);
        }
    }
}

}  // namespace jigsaw
