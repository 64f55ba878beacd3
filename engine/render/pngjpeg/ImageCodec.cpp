// libpng and libjpeg backend of the picture codec: the signature decides which decoder sees the
// bytes, and anything else is refused untouched.
#include "engine/render/ImageCodec.h"

#include <algorithm>
#include <array>

#include "engine/render/pngjpeg/JpegCodec.h"
#include "engine/render/pngjpeg/PngCodec.h"

namespace engine::render::codec {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::array<std::uint8_t, 3> kJpegSignature{0xff, 0xd8, 0xff};

template <std::size_t N>
bool startsWith(const std::uint8_t* bytes, std::size_t length,
                const std::array<std::uint8_t, N>& signature) {
    // The length test has to come first, because std::equal reads N bytes from the input. A
    // two-byte input is refused against the three-byte JPEG signature without a read past its end.
    return length >= N && std::equal(signature.begin(), signature.end(), bytes);
}

}  // namespace

DecodeResult decode(const std::uint8_t* bytes, std::size_t length, std::vector<std::uint8_t>& rgba,
                    int& width, int& height, const PictureBounds& bounds) {
    // Null is refused here because the signature test would read through it whenever length is 3
    // or more.
    if (!bytes) return DecodeResult::NotPngOrJpeg;
    // Both decoders require their own signature at the start, and this match provides it. Their
    // result is final: a damaged PNG is reported as such and not tried as JPEG.
    if (startsWith(bytes, length, kPngSignature))
        return pngjpeg::decodePng(bytes, length, rgba, width, height, bounds);
    if (startsWith(bytes, length, kJpegSignature))
        return pngjpeg::decodeJpeg(bytes, length, rgba, width, height, bounds);
    return DecodeResult::NotPngOrJpeg;
}

// Null pixels or a size of zero or less give an empty string, as does a libpng failure.
std::string encodePng(const std::uint8_t* rgba, int width, int height) {
    return pngjpeg::encodePng(rgba, width, height);
}

std::string encodeJpeg(const std::uint8_t* rgba, int width, int height) {
    return pngjpeg::encodeJpeg(rgba, width, height);
}

}  // namespace engine::render::codec
