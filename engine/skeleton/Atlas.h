// The text atlas beside a skeleton: page pictures and the named regions cut from them.
// Reads the usual layout (page file name line, then "key: value" lines; regions indented or
// not) with either "xy"/"size" or "bounds" for a region's rectangle.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::skeleton {

struct AtlasPage {
    std::string file;  // picture, relative to the atlas file's folder
    int width = 0, height = 0;
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0;           // pixels from the page's top-left
    int width = 0, height = 0;  // the picture's own size, upright
    // Stored turned a quarter clockwise: the picture's top runs down the right side of a
    // height x width area of the page.
    bool rotated = false;

    int pageWidth() const { return rotated ? height : width; }
    int pageHeight() const { return rotated ? width : height; }
};

class Atlas {
  public:
    // Empty optional, with a log line, for text with no page or a region outside its page
    // (negative, beyond the page's size, or too large to add up).
    static std::optional<Atlas> parse(std::string_view text, std::string_view source);

    const std::vector<AtlasPage>& pages() const { return pages_; }
    const AtlasRegion* findRegion(std::string_view name) const;

  private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

}  // namespace engine::skeleton
