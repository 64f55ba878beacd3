// Small pictures of the kinds a child brings, painted by the tests themselves: a photo-like
// scene of soft gradients with grain, a cartoon of flat colours inside black outlines, a
// nearly blank page with a few faint specks, a circle drawn with a thin pen, and a child's
// drawing in a thick wobbly felt pen. Each knows two points that must end up in
// different colouring areas when the picture has shapes to colour.
#pragma once

#include <algorithm>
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

// How much of a pixel centred at distance `d` from a pen's middle line a pen `width` wide
// covers: a pixel's worth of soft edge, as drawing programs leave it.
inline double penCover(double d, double width) {
    return std::clamp(width / 2.0 + 0.5 - d, 0.0, 1.0);
}

inline std::uint8_t mixed(double from, double to, double share) {
    return channel(from + (to - from) * share);
}

// A circle drawn with a 6-pixel pen on white, as a drawing program draws one.
inline engine::render::Image drawnCircle(int w, int h) {
    return paint(w, h, [w, h](int x, int y, std::uint8_t* p) {
        const double d = std::abs(std::hypot(x + 0.5 - 0.5 * w, y + 0.5 - 0.5 * h) - 0.32 * h);
        p[0] = p[1] = p[2] = mixed(255, 25, penCover(d, 6.0));
    });
}

// A child's drawing: a house with a roof and a sun drawn with a thick felt pen that wobbles,
// a ground line across the page, crayon colour in the house and the sun, on white paper.
inline engine::render::Image childDrawing(int w, int h) {
    return paint(w, h, [w, h](int x, int y, std::uint8_t* p) {
        const double u = (x + 0.5) / w, v = (y + 0.5) / h;
        const double pen = 0.024 * h;
        const double wobble = 0.006 * h * std::sin(u * 23.0 + v * 17.0);
        // Distances, in pixels, to the pen's middle lines.
        const double sun = std::abs(std::hypot((u - 0.78) * w, (v - 0.22) * h) - 0.11 * h + wobble);
        const double wallsX = std::min(std::abs((u - 0.2) * w), std::abs((u - 0.55) * w));
        const bool wallsSpan = v > 0.42 && v < 0.78;
        const bool insideHouse = u > 0.2 && u < 0.55 && v > 0.42 && v < 0.78;
        const double roofLeft = std::abs((v - 0.42) * h + (u - 0.2) / 0.175 * 0.2 * h) / 1.6;
        const double roofRight = std::abs((v - 0.42) * h + (0.55 - u) / 0.175 * 0.2 * h) / 1.6;
        const bool underRoof = v < 0.42 && v > 0.22 && u > 0.2 && u < 0.55 &&
                               (v - 0.42) * h > -(std::min(u - 0.2, 0.55 - u) / 0.175) * 0.2 * h;
        double line = 1e9;
        if (wallsSpan) line = std::min(line, wallsX + wobble);
        if (u > 0.2 && u < 0.55) line = std::min(line, std::abs((v - 0.42) * h + wobble));
        if (v > 0.21 && v < 0.43 && u > 0.19 && u <= 0.375) line = std::min(line, roofLeft);
        if (v > 0.21 && v < 0.43 && u >= 0.375 && u < 0.56) line = std::min(line, roofRight);
        line = std::min({std::abs(line), sun, std::abs((v - 0.78) * h - wobble)});
        const double grain = ((x * 31 + y * 17) % 7) * 3.0;
        double r = 252, g = 250, b = 245;
        if (std::hypot((u - 0.78) * w, (v - 0.22) * h) < 0.11 * h) r = 250, g = 200 - grain, b = 40;
        if (insideHouse) r = 230 - grain, g = 90, b = 70;
        if (underRoof) r = 120, g = 80 - grain, b = 200;
        if (v > 0.78) r = 90, g = 190 - grain, b = 80;
        const double ink = penCover(line, pen);
        p[0] = mixed(r, 30, ink), p[1] = mixed(g, 30, ink), p[2] = mixed(b, 60, ink);
    });
}

inline std::vector<Fixture> fixtures() {
    std::vector<Fixture> all;
    all.push_back({"photo-like gradient", photoLike(640, 480), true, 0.7, 0.25, 0.1, 0.1});
    all.push_back({"cartoon with outlines", cartoon(600, 400), true, 0.3, 0.5, 0.7, 0.5});
    all.push_back({"nearly blank", nearlyBlank(500, 500), false, 0, 0, 0, 0});
    return all;
}

// Drawings with pen lines, for the checks of the lines' weight and shape.
inline std::vector<Fixture> drawings() {
    std::vector<Fixture> all;
    all.push_back({"drawn circle", drawnCircle(800, 600), true, 0.5, 0.5, 0.05, 0.5});
    all.push_back({"child's drawing", childDrawing(1024, 768), true, 0.37, 0.6, 0.37, 0.35});
    return all;
}

}  // namespace personal_test
