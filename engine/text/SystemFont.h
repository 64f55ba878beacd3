// The fonts a system-font label uses: the first of a fixed list of Debian font files that
// exists, CJK-capable ones first (fonts-wqy-microhei, fonts-droid-fallback), then DejaVu.
// A fixed list rather than a font-matching service keeps the pick the same on every machine.
#pragma once

#include <string>

namespace engine::text {

class SystemFont {
  public:
    // Full path of the default system font; empty (FontMissing logged once) when none of
    // the list is installed.
    static const std::string& defaultPath();
};

}  // namespace engine::text
