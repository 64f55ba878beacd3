// The sheet file the engine's sprite-frame cache reads: a property list naming every frame's
// rectangle in the atlas (unrotated, no trimming) and the atlas texture.
#pragma once

#include <string>
#include <vector>

namespace tools::sheetpack {

struct PackedFrame {
    std::string name;  // exactly as the game looks it up, e.g. "anim1_1"
    int x = 0;         // from the atlas's top-left, in pixels
    int y = 0;
    int width = 0;
    int height = 0;
};

std::string sheetPlist(const std::vector<PackedFrame>& frames, const std::string& textureFileName,
                       int atlasWidth, int atlasHeight);

}  // namespace tools::sheetpack
