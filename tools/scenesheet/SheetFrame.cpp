// The plist pairs every <key> with the element after it; a frame's rectangle is the text
// "{{x,y},{w,h}}" in atlas pixels, unrotated.
#include "tools/scenesheet/SheetFrame.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "tools/common/PngFile.h"

namespace tools::scenesheet {
namespace {

// Looks up values in a sprite sheet's plist by walking from key to key, and uses them to list the
// frames or cut one out of the atlas. A failed lookup gives an empty node, and looking inside that
// gives another, so chained lookups need no checks between them. readSheetFrame relies on this:
// whichever level is missing, the rectangle text ends up empty and fails to parse.
pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::strcmp(k.text().get(), key) == 0) return k.next_sibling();
    return {};
}

// The returned node points into doc, so the caller owns the document and must keep it alive while
// using the node.
pugi::xml_node topDict(pugi::xml_document& doc, const std::string& sheetPath) {
    if (!doc.load_file(sheetPath.c_str())) throw std::runtime_error("cannot parse " + sheetPath);
    return doc.child("plist").child("dict");
}

}  // namespace

std::vector<std::string> sheetFrameNames(const std::string& sheetPath) {
    pugi::xml_document doc;
    std::vector<std::string> names;
    // Without a "frames" entry the loop never runs and the list is empty.
    for (pugi::xml_node k = valueOf(topDict(doc, sheetPath), "frames").child("key"); k;
         k = k.next_sibling("key"))
        names.emplace_back(k.text().get());
    return names;
}

common::Image readSheetFrame(const std::string& sheetPath, const std::string& frame) {
    pugi::xml_document doc;
    const pugi::xml_node top = topDict(doc, sheetPath);
    const char* rect =
        valueOf(valueOf(valueOf(top, "frames"), frame.c_str()), "frame").text().get();
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(rect, "{{%d,%d},{%d,%d}}", &x, &y, &w, &h) != 4)
        throw std::runtime_error(sheetPath + " has no frame " + frame);
    const std::string texture = valueOf(valueOf(top, "metadata"), "textureFileName").text().get();
    const common::Image atlas =
        common::readPng((std::filesystem::path(sheetPath).parent_path() / texture).string());
    if (x < 0 || y < 0 || x + w > atlas.width() || y + h > atlas.height())
        throw std::runtime_error(sheetPath + ": frame " + frame + " lies outside its atlas");
    common::Image out(w, h);
    // Copied row by row because the atlas is usually wider than the frame; each pixel takes 4
    // bytes.
    for (int row = 0; row < h; ++row)
        std::copy_n(atlas.pixel(x, y + row), static_cast<std::size_t>(w) * 4, out.pixel(0, row));
    return out;
}

}  // namespace tools::scenesheet
