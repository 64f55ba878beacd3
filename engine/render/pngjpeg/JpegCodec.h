// JPEG through libjpeg, from and to memory. Every error and every warning (a truncated file
// gets one, then grey rows) ends the call with a failure; no state is shared between calls,
// so worker threads may use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"

namespace engine::render::pngjpeg {

// The bytes must start with the JPEG signature.
codec::DecodeResult decodeJpeg(const std::uint8_t* bytes, std::size_t length,
                               std::vector<std::uint8_t>& rgba, int& width, int& height,
                               const codec::PictureBounds& bounds);
// Quality 90; alpha is dropped.
std::string encodeJpeg(const std::uint8_t* rgba, int width, int height);

}  // namespace engine::render::pngjpeg
