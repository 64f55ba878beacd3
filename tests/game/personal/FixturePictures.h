// Small pictures of the kinds a child brings, painted by the tests themselves: a photo-like
// scene of soft gradients with grain, a cartoon of flat colours inside black outlines, and a
// nearly blank page with a few faint specks. Each knows two points that must end up in
// different colouring areas when the picture has shapes to colour.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace personal_test {

struct Fixture {
    const char* name;
    engine::render::Image image;
    bool hasShapes;
    // Two points, as fractions of the width and height, in different shapes.
    double ax, ay, bx, by;
};

inline engine::render::Image paint(int w, int h, auto colourAt) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            colourAt(x, y, p);
            p[3] = 255;
        }
    engine::render::Image image;
    image.initWithRawData(std::move(rgba), w, h);
    return image;
}

inline std::uint8_t channel(double v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

// Sky fading from deep to pale blue, a yellow sun and a green hill, with a little grain.
inline engine::render::Image photoLike(int w, int h) {
    return paint(w, h, [w, h](int x, int y, std::uint8_t* p) {
        const double u = static_cast<double>(x) / w, v = static_cast<double>(y) / h;
        const double grain = ((x * 7919 + y * 104729) % 13) - 6;
        double r = 60 + 120 * v, g = 110 + 100 * v, b = 230 - 20 * v;
        if (std::hypot(u - 0.7, v - 0.25) < 0.12) r = 250, g = 215 - 40 * v, b = 40;
        if (v > 0.65 + 0.1 * std::sin(u * 6.0)) r = 40 + 30 * u, g = 150 - 40 * v, b = 50;
        p[0] = channel(r + grain), p[1] = channel(g + grain), p[2] = channel(b + grain);
    });
}

// A red ball and a blue box outlined in black on white.
inline engine::render::Image cartoon(int w, int h) {
    return paint(w, h, [w, h](int x, int y, std::uint8_t* p) {
        const double u = static_cast<double>(x) / w, v = static_cast<double>(y) / h;
        const double ball = std::hypot((u - 0.3) * w, (v - 0.5) * h) / (0.2 * h);
        const bool inBox = u > 0.55 && u < 0.85 && v > 0.3 && v < 0.7;
        const bool boxEdge = inBox && (u < 0.565 || u > 0.835 || v < 0.32 || v > 0.68);
        if ((ball > 0.94 && ball < 1.0) || boxEdge)
            p[0] = p[1] = p[2] = 20;
        else if (ball <= 0.94)
            p[0] = 230, p[1] = 40, p[2] = 40;
        else if (inBox)
            p[0] = 50, p[1] = 90, p[2] = 220;
        else
            p[0] = p[1] = p[2] = 250;
    });
}

// White with a few specks barely darker than it.
inline engine::render::Image nearlyBlank(int w, int h) {
    return paint(w, h, [](int x, int y, std::uint8_t* p) {
        const bool speck = (x % 97 == 13 && y % 89 == 7);
        p[0] = p[1] = p[2] = speck ? 238 : 246;
    });
}

inline std::vector<Fixture> fixtures() {
    std::vector<Fixture> all;
    all.push_back({"photo-like gradient", photoLike(640, 480), true, 0.7, 0.25, 0.1, 0.1});
    all.push_back({"cartoon with outlines", cartoon(600, 400), true, 0.3, 0.5, 0.7, 0.5});
    all.push_back({"nearly blank", nearlyBlank(500, 500), false, 0, 0, 0, 0});
    return all;
}

}  // namespace personal_test
