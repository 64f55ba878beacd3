// IMG_Load, then a conversion to byte-ordered RGBA so rows copy straight into the Image.
#include "tests/tools/puzzles/GameDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <stdexcept>

namespace tools::puzzles::testing {

// Loads a picture file, converts it to four bytes per pixel and copies it row by row into an
// Image, freeing the loaded surface before the conversion is checked so a failure leaves nothing
// behind.
common::Image decodeAsTheGameDoes(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        throw std::runtime_error("SDL_image cannot read " + path + ": " + IMG_GetError());
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        throw std::runtime_error("cannot convert " + path + " to RGBA");
    }
    common::Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Rows go one at a time because a surface row may be padded: 3 pixels fill 12 bytes, but the
    // pitch may be 16.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.pixel(0, y),
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace tools::puzzles::testing
