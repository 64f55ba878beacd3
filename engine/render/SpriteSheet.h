// One plist sheet from our packer read into the file name of its picture and its frames,
// without loading the picture, so the frame cache and the sheet fuzzer share the reading.
// The picture must sit in the sheet's own folder: a name that could reach elsewhere (a folder
// part, "..", a drive or an absolute path) is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine::render {

struct SheetFrame {
    std::string name;
    core::Rect rect;  // pixels, from the picture's top-left
    core::Vec2 offset;
    core::Size originalSize;
};

class SpriteSheet {
  public:
    // Empty optional, with a log line naming `source`, for text that is no plist, has no
    // frames or picture, or names a picture outside its folder. Frames that cannot be used
    // (no rectangle, rotated) are left out with a log line each.
    static std::optional<SpriteSheet> parse(std::string_view text, std::string_view source);

    // A plain file name, safe to join to the sheet's folder.
    const std::string& textureFileName() const { return textureFileName_; }
    const std::vector<SheetFrame>& frames() const { return frames_; }

  private:
    std::string textureFileName_;
    std::vector<SheetFrame> frames_;
};

}  // namespace engine::render
