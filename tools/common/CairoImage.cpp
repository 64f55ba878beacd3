// Pixel format conversion between cairo ARGB32 (native-endian, premultiplied) and RGBA bytes.
#include "tools/common/CairoImage.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tools::common {

namespace {

// Converts pictures pixel by pixel in both directions, reaching cairo's memory through
// surfaceRow(). The stride is in bytes and may exceed the row's width, so it is applied before the
// cast to 32-bit pixels. Reading needs a flush first and writing needs a dirty mark afterwards, to
// keep cairo's own state in step with the memory.
std::uint32_t* surfaceRow(cairo_surface_t* surface, int y) {
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                            y * cairo_image_surface_get_stride(surface));
}

// Alpha must not be 0; imageFromSurface() skips such pixels. Adding half of alpha rounds to
// nearest: channel 50 at alpha 100 gives 12800 / 100 = 128. The result fits a byte as long as
// channel is at most alpha, which premultiplied pixels guarantee.
std::uint8_t unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
    return static_cast<std::uint8_t>((channel * 255 + alpha / 2) / alpha);
}

// Rounds to nearest and never exceeds alpha: 128 at alpha 100 gives 12927 / 255 = 50, the value
// unpremultiply() started from.
std::uint32_t premultiply(std::uint32_t channel, std::uint32_t alpha) {
    return (channel * alpha + 127) / 255;
}

}  // namespace

Surface makeSurface(int width, int height) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo reports failure through an error surface, not a null pointer, so the status has to be
    // asked for.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(
            "cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
            " picture: " + cairo_status_to_string(cairo_surface_status(surface.get())));
    }
    return surface;
}

Image imageFromSurface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    Image image(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    for (int y = 0; y < image.height(); ++y) {
        const std::uint32_t* row = surfaceRow(surface, y);
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t argb = row[x];
            const std::uint32_t alpha = argb >> 24;
            if (alpha == 0) {
                continue;  // Image starts as (0, 0, 0, 0).
            }
            std::uint8_t* p = image.pixel(x, y);
            p[0] = unpremultiply((argb >> 16) & 0xff, alpha);
            p[1] = unpremultiply((argb >> 8) & 0xff, alpha);
            p[2] = unpremultiply(argb & 0xff, alpha);
            p[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return image;
}

Surface surfaceFromImage(const Image& image) {
    Surface surface = makeSurface(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        std::uint32_t* row = surfaceRow(surface.get(), y);
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            const std::uint32_t alpha = p[3];
            // With alpha 0 each colour becomes 0, so colour hidden under full transparency is
            // lost.
            row[x] = (alpha << 24) | (premultiply(p[0], alpha) << 16) |
                     (premultiply(p[1], alpha) << 8) | premultiply(p[2], alpha);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

}  // namespace tools::common
