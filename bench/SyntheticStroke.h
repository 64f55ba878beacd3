// A child's stroke on a CPU drawing, the same for the paint history's bench and its tests: a
// line of 40 soft-rimmed stamps of one colour from a seeded place and direction.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace bench {

// A line of 40 stamps of radius 24 with a half-transparent rim, of one colour.
inline void paintStroke(std::vector<std::uint8_t>& rgba, int width, int height, unsigned seed) {
    unsigned s = seed * 2654435761u + 12345u;
    auto next = [&s](int range) {
        s = s * 1103515245u + 12345u;
        return static_cast<int>((s >> 8) % static_cast<unsigned>(range));
    };
    int x = next(width), y = next(height), dx = next(21) - 10, dy = next(21) - 10;
    auto r = static_cast<std::uint8_t>(next(256)), g = static_cast<std::uint8_t>(next(256));
    const int radius = 24;
    for (int stamp = 0; stamp < 40; ++stamp, x += dx, y += dy)
        for (int py = std::max(0, y - radius); py <= std::min(height - 1, y + radius); ++py)
            for (int px = std::max(0, x - radius); px <= std::min(width - 1, x + radius); ++px) {
                int d2 = (px - x) * (px - x) + (py - y) * (py - y);
                if (d2 > radius * radius) continue;
                std::uint8_t a = d2 > (radius - 4) * (radius - 4) ? 128 : 255;
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(py) * width + px) * 4];
                p[0] = static_cast<std::uint8_t>(r * a / 255);
                p[1] = static_cast<std::uint8_t>(g * a / 255);
                p[2] = 0;
                p[3] = a;
            }
}

}  // namespace bench
