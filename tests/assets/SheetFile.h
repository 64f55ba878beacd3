// A sprite sheet's plist read the way the sprite-frame cache reads it: the frame rectangles by
// name and the texture the metadata names.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace tests::assets {

struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct SheetFile {
    std::map<std::string, FrameRect> frames;
    std::string texture;

    // Empty when the file does not parse or has no frames dictionary.
    static std::optional<SheetFile> read(const std::string& path);
};

}  // namespace tests::assets
