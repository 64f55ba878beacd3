// PNG through libpng's simplified interface, from and to memory. Its errors end the call
// with a failure (libpng keeps no state between calls), so worker threads may use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"

namespace engine::render::pngjpeg {

// The bytes must start with the PNG signature.
codec::DecodeResult decodePng(const std::uint8_t* bytes, std::size_t length,
                              std::vector<std::uint8_t>& rgba, int& width, int& height,
                              const codec::PictureBounds& bounds);
std::string encodePng(const std::uint8_t* rgba, int width, int height);

}  // namespace engine::render::pngjpeg
