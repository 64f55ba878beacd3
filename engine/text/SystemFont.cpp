// The fixed list of system font files, searched once.
#include "engine/text/SystemFont.h"

#include <filesystem>

#include "engine/core/Log.h"

namespace engine::text {

namespace {

// Finds a fallback font by taking the first entry of this list that is a regular file, so the
// order is the preference; defaultPath() keeps the answer for the whole run, even an empty one.
constexpr const char* kCandidates[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

std::string findDefault() {
    // With an error code passed in, a path that cannot be checked counts as absent instead of
    // throwing.
    std::error_code ec;
    for (const char* path : kCandidates)
        if (std::filesystem::is_regular_file(path, ec)) return path;
    core::logWarning(core::LogCode::FontMissing, "text",
                     "no system font installed (fonts-wqy-microhei or fonts-dejavu-core)");
    return {};
}

}  // namespace

const std::string& SystemFont::defaultPath() {
    static const std::string path = findDefault();
    return path;
}

}  // namespace engine::text
