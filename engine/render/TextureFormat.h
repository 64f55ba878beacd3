// How a texture keeps its texels, and which of them a decoded picture needs. RGB565 halves the
// memory of a big opaque picture of flat cartoon colours: no colour moves by more than
// kRgb565Tolerance, and with no smooth gradient in the picture no band shows where 565's coarser
// steps would fall. Everything else keeps full RGBA8888. Pure CPU work; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::render {

enum class TextureFormat { Rgba8888, Rgb565 };

// The most any channel of a pixel differs between a picture and its RGB565 texture: red and
// blue keep 5 bits (steps of 8.2 levels, so at most 4 off when rounded), green 6 (at most 2).
constexpr int kRgb565Tolerance = 4;

// Pictures with more neighbouring pixel pairs than this (a share of all pairs) that differ by
// only a few levels keep full colour: a sky, shading, a photograph or JPEG noise. Flat art has
// such gentle steps only along its anti-aliased edges (0.2 to 1 % of the pairs in the theme
// pictures), gradients in a tenth or more.
constexpr double kMostGentleSteps = 0.02;

// Pictures with fewer texels keep full colour: they would save less than 128 KB each.
constexpr std::size_t kSmallestRgb565Texels = 256 * 256;

// Straight RGBA, top row first.
TextureFormat formatForPicture(const std::uint8_t* rgba, int width, int height);

constexpr std::size_t bytesPerTexel(TextureFormat format) {
    return format == TextureFormat::Rgb565 ? 2 : 4;
}

// The words of an RGB565 texture, rounded to nearest, from `count` RGBA pixels.
std::vector<std::uint16_t> toRgb565(const std::uint8_t* rgba, std::size_t count);

}  // namespace engine::render
