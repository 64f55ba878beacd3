// The plist pairs each <key> with the element after it; a frame's rectangle is the text
// "{{x,y},{w,h}}".
#include "tests/assets/SheetFile.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>

namespace tests::assets {
namespace {

// Collects a sheet's frame rectangles and texture name by looking up keys and taking the element
// after each. A failed lookup gives an empty node, which pugixml lets callers query further, so
// read() can chain lookups and only has to check for the frames dictionary.
pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::strcmp(k.text().get(), key) == 0) return k.next_sibling();
    return {};
}

}  // namespace

std::optional<SheetFile> SheetFile::read(const std::string& path) {
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) return std::nullopt;
    const pugi::xml_node top = doc.child("plist").child("dict");
    const pugi::xml_node frames = valueOf(top, "frames");
    if (!frames) return std::nullopt;
    SheetFile sheet;
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        FrameRect r;
        const char* text = valueOf(k.next_sibling(), "frame").text().get();
        // "{{2,4},{30,40}}" fills all four numbers; a frame with fewer is left out.
        if (std::sscanf(text, "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.width, &r.height) == 4)
            sheet.frames[k.text().get()] = r;
    }
    // Stays empty when the metadata is absent.
    sheet.texture = valueOf(valueOf(top, "metadata"), "textureFileName").text().get();
    return sheet;
}

}  // namespace tests::assets
