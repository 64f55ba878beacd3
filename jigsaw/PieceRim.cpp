// The light comes from the upper left as on every other picture of the game; the outermost
// ring is marked strongest and the next one half as much, which reads as a rounded edge.
#include "jigsaw/PieceRim.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace jigsaw {
namespace {

constexpr std::array<std::uint8_t, 3> kLight = {255, 255, 255};
constexpr std::array<std::uint8_t, 3> kInk = {0x2b, 0x23, 0x40};
// Share of the light or ink mixed in, by ring (1 = touching the edge).
constexpr std::array<double, PieceRim::kWidth> kLightShare = {0.75, 0.40};
constexpr std::array<double, PieceRim::kWidth> kShadeShare = {0.65, 0.35};

void mix(std::uint8_t* p, const std::array<std::uint8_t, 3>& towards, double share) {
    for (int c = 0; c < 3; ++c)
        p[c] = static_cast<std::uint8_t>(std::lround(p[c] + (towards[c] - p[c]) * share));
}

}  // namespace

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
            for (int ring = 1; ring <= kWidth; ++ring) {
                const bool upperLeft = !owned(x - ring, y) || !owned(x, y - ring);
                const bool lowerRight = !owned(x + ring, y) || !owned(x, y + ring);
                if (!upperLeft && !lowerRight) continue;
                // A neck thin enough to have both sides in the rim takes the shade.
                if (upperLeft && !lowerRight)
                    mix(p, kLight, kLightShare[ring - 1]);
                else
                    mix(p, kInk, kShadeShare[ring - 1]);
                break;
            }
        }
    }
}

}  // namespace jigsaw
