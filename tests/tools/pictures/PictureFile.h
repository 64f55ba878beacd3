// Pictures for the picture tool tests: straight RGBA bytes read and written with SDL_image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tests::tools::pictures {

// Straight RGBA bytes, rows top to bottom, as stored in the file.
struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    const std::uint8_t* at(int x, int y) const {
        return &bytes[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)) *
                      4];
    }
};

// Fails the current test (and returns an empty picture) when the file does not decode.
Rgba load(const std::string& path);
void savePng(const Rgba& picture, const std::string& path);

}  // namespace tests::tools::pictures
