// The picture codec behind Image, implemented by a backend (sdlimage/). Thread-safe, no GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render::codec {

// RGBA8888, top row first. False when the bytes are no picture the codec knows.
bool decode(const std::uint8_t* bytes, std::size_t length, std::vector<std::uint8_t>& rgba,
            int& width, int& height);
// PNG (with alpha) or JPEG (quality 90) of top-row-first RGBA; empty on failure.
std::string encodePng(const std::uint8_t* rgba, int width, int height);
std::string encodeJpeg(const std::uint8_t* rgba, int width, int height);

}  // namespace engine::render::codec
