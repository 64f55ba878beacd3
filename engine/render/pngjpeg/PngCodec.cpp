// The header is read first and its size checked before the pixels get any memory; a chunk that
// runs past the end of the bytes is an error, not a wait for more.
#include "engine/render/pngjpeg/PngCodec.h"

#include <png.h>

namespace engine::render::pngjpeg {

codec::DecodeResult decodePng(const std::uint8_t* bytes, std::size_t length,
                              std::vector<std::uint8_t>& rgba, int& width, int& height,
                              const codec::PictureBounds& bounds) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, length))
        return codec::DecodeResult::Damaged;
    if (!bounds.allow(image.width, image.height)) {
        png_image_free(&image);
        return codec::DecodeResult::TooLarge;
    }
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return codec::DecodeResult::Damaged;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return codec::DecodeResult::Ok;
}

std::string encodePng(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Asked once for the size, then written.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr)) return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba, 0, nullptr)) return {};
    out.resize(size);
    return out;
}

}  // namespace engine::render::pngjpeg
