// Straight RGBA pictures read and written with SDL_image, as the game decodes them.
#include "tests/tools/pictures/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>

namespace tests::tools::pictures {

// Converts between picture files and a tightly packed RGBA vector by way of SDL surfaces. load()
// decodes the file, converts it to RGBA byte order and copies the pixels out; savePng() wraps the
// vector in a surface and encodes that. Decoding and saving errors become gtest failures.
Rgba load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        ADD_FAILURE() << "cannot decode " << path << ": " << IMG_GetError();
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    Rgba picture{rgba->w, rgba->h, {}};
    picture.bytes.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because a surface's pitch may be larger than width * 4, while the
        // vector has no gaps.
        std::memcpy(&picture.bytes[static_cast<std::size_t>(y) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return picture;
}

void savePng(const Rgba& picture, const std::string& path) {
    // The surface borrows the vector's memory, so freeing it leaves the picture intact.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(picture.bytes.data()), picture.width, picture.height, 32,
        picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

}  // namespace tests::tools::pictures
