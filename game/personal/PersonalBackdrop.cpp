// Colours are softened towards white by a fixed share, so even a dark photo gives a light
// backdrop; the bubbles' places come from a fixed pattern so the same picture always gets the
// same backdrop.
#include "game/personal/PersonalBackdrop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace game {
namespace {

using engine::core::Color3B;

// How much of the picture's colour the wash and the hill keep; the rest is white.
constexpr double kWashTone = 0.35;
constexpr double kHillTone = 0.5;
constexpr double kBubbleTone = 0.45;
constexpr double kBubbleOpacity = 0.55;
// Colours closer than this (channel distance) count as one.
constexpr double kDistinct = 60.0;
// Bubbles as (x, y, radius) in shares of the backdrop's height, x in shares of its width.
constexpr double kBubbles[][3] = {
    {0.06, 0.16, 0.09}, {0.93, 0.12, 0.07}, {0.16, 0.55, 0.05},  {0.86, 0.48, 0.10},
    {0.04, 0.82, 0.06}, {0.95, 0.80, 0.05}, {0.30, 0.09, 0.04},  {0.70, 0.06, 0.05},
    {0.50, 0.92, 0.04}, {0.24, 0.34, 0.03}, {0.77, 0.30, 0.035}, {0.62, 0.70, 0.03},
};

struct Tone {
    double r = 0, g = 0, b = 0;
};

Tone soft(const Color3B& c, double keep) {
    auto one = [keep](double v) { return 255.0 - (255.0 - v) * keep; };
    return {one(c.r), one(c.g), one(c.b)};
}

Tone mix(const Tone& a, const Tone& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The mean colour of the picture's rows from `from` to `to` (shares of its height).
Color3B meanOfRows(const engine::render::Image& picture, double from, double to) {
    const int w = picture.getWidth(), h = picture.getHeight();
    double sum[3] = {0, 0, 0};
    long n = 0;
    for (int y = static_cast<int>(from * h); y < static_cast<int>(to * h); ++y)
        for (int x = 0; x < w; x += 2) {
            const std::uint8_t* p = picture.getData() + (static_cast<std::size_t>(y) * w + x) * 4;
            for (int c = 0; c < 3; ++c)
                sum[c] += p[c];
            ++n;
        }
    if (n == 0) return Color3B::white();
    return {static_cast<std::uint8_t>(sum[0] / n), static_cast<std::uint8_t>(sum[1] / n),
            static_cast<std::uint8_t>(sum[2] / n)};
}

double distance(const Color3B& a, const Color3B& b) {
    return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b);
}

}  // namespace

std::array<Color3B, PersonalBackdrop::kPaletteSize> PersonalBackdrop::palette(
    const engine::render::Image& picture) {
    // Counts and summed colours of 8 levels a channel, from every other pixel.
    struct Bin {
        long count = 0;
        double sum[3] = {0, 0, 0};
    };
    std::vector<Bin> bins(512);
    const int w = picture.getWidth(), h = picture.getHeight();
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            const std::uint8_t* p = picture.getData() + (static_cast<std::size_t>(y) * w + x) * 4;
            Bin& bin = bins[(p[0] >> 5) * 64 + (p[1] >> 5) * 8 + (p[2] >> 5)];
            ++bin.count;
            for (int c = 0; c < 3; ++c)
                bin.sum[c] += p[c];
        }
    std::sort(bins.begin(), bins.end(),
              [](const Bin& a, const Bin& b) { return a.count > b.count; });
    std::array<Color3B, kPaletteSize> colours;
    int found = 0;
    for (const Bin& bin : bins) {
        if (bin.count == 0 || found == kPaletteSize) break;
        const Color3B c{static_cast<std::uint8_t>(bin.sum[0] / bin.count),
                        static_cast<std::uint8_t>(bin.sum[1] / bin.count),
                        static_cast<std::uint8_t>(bin.sum[2] / bin.count)};
        bool distinct = true;
        for (int k = 0; k < found; ++k)
            distinct = distinct && distance(c, colours[k]) >= kDistinct;
        if (distinct) colours[found++] = c;
    }
    // A picture of fewer colours repeats its first ones.
    for (int k = found; k < kPaletteSize; ++k)
        colours[k] = found ? colours[k % found] : Color3B::white();
    return colours;
}

engine::render::Image PersonalBackdrop::draw(const engine::render::Image& picture, int width,
                                             int height) {
    const Tone sky = soft(meanOfRows(picture, 0.0, 0.34), kWashTone);
    const Tone ground = soft(meanOfRows(picture, 0.66, 1.0), kWashTone);
    const Tone hill = soft(meanOfRows(picture, 0.8, 1.0), kHillTone);
    const auto colours = palette(picture);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const double v = (y + 0.5) / height;
        for (int x = 0; x < width; ++x) {
            const double u = (x + 0.5) / width;
            Tone c = mix(sky, ground, v);
            // The hill's top, a long gentle wave, with a pixel of soft edge.
            const double crest = 0.86 - 0.04 * std::sin(u * 5.2 + 0.8);
            c = mix(c, hill, std::clamp((v - crest) * height + 0.5, 0.0, 1.0));
            for (std::size_t k = 0; k < std::size(kBubbles); ++k) {
                const double* b = kBubbles[k];
                const double d =
                    std::hypot((u - b[0]) * width, (v - b[1]) * height) - b[2] * height;
                const double cover = std::clamp(0.5 - d, 0.0, 1.0) * kBubbleOpacity;
                if (cover > 0) c = mix(c, soft(colours[k % colours.size()], kBubbleTone), cover);
            }
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::lround(c.r));
            p[1] = static_cast<std::uint8_t>(std::lround(c.g));
            p[2] = static_cast<std::uint8_t>(std::lround(c.b));
            p[3] = 255;
        }
    }
    engine::render::Image backdrop;
    backdrop.initWithRawData(std::move(rgba), width, height);
    return backdrop;
}

}  // namespace game
