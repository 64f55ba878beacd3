// SpriteSheet: the plist reading behind the sprite-frame cache.
#include "engine/render/SpriteSheet.h"

#include <pugixml.hpp>

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine::render {

namespace {

constexpr const char* kTag = "frames";

// The numbers of "{{x,y},{w,h}}" or "{w,h}" in order.
std::vector<float> numbersIn(const char* text) {
    std::vector<float> numbers;
    while (*text) {
        char* end = nullptr;
        float value = std::strtof(text, &end);
        // strtof leaves `end` at `text` when no number starts there, so braces and commas are
        // skipped one character at a time. "{{2,4},{30,20}}" gives 2, 4, 30, 20.
        if (end != text) {
            numbers.push_back(value);
            text = end;
        } else {
            ++text;
        }
    }
    return numbers;
}

// A plist dict's value for `key`: the element after <key>key</key>.
pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string_view(k.text().get()) == key) return k.next_sibling();
    // An empty node is harmless to callers: its children, name and text read as empty, so lookups
    // can be nested without checks between them.
    return {};
}

// The packer writes a bare file name; anything that could leave the sheet's folder once
// joined to it (separators, "..", a drive letter) comes from a damaged or hostile sheet.
bool plainFileName(std::string_view name) {
    // "sheet.png" passes; "a/b.png", "C:b.png" and "..", or any name with two dots in a row, do
    // not.
    return name.find_first_of("/\\:") == std::string_view::npos && name != "." &&
           name.find("..") == std::string_view::npos;
}

}  // namespace

// Problems with the sheet as a whole give nullopt, while a bad frame costs only that frame.
// `source` serves the log messages alone.
std::optional<SpriteSheet> SpriteSheet::parse(std::string_view text, std::string_view source) {
    const std::string where(source);
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) {
        core::logWarning(core::LogCode::XmlParseFailed, kTag, "cannot parse " + where);
        return std::nullopt;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = valueOf(root, "frames");
    SpriteSheet sheet;
    sheet.textureFileName_ = valueOf(valueOf(root, "metadata"), "textureFileName").text().get();
    // A frames dict that exists but is empty passes, and the result is a sheet with no frames.
    if (!frames || sheet.textureFileName_.empty()) {
        core::logWarning(core::LogCode::AssetDamaged, kTag, "no frames or picture in " + where);
        return std::nullopt;
    }
    if (!plainFileName(sheet.textureFileName_)) {
        core::logWarning(core::LogCode::AssetDamaged, kTag,
                         "picture name " + sheet.textureFileName_ + " in " + where +
                             " points outside its folder");
        return std::nullopt;
    }

    // In a plist dict, keys and values alternate as siblings, so each frame's dict is the element
    // right after its name.
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node dict = k.next_sibling();
        std::string name = k.text().get();
        std::vector<float> rect = numbersIn(valueOf(dict, "frame").text().get());
        std::vector<float> offset = numbersIn(valueOf(dict, "offset").text().get());
        std::vector<float> original = numbersIn(valueOf(dict, "sourceSize").text().get());
        // A plist boolean is an element named true or false, with no text, so the element's name
        // is compared. A missing entry has an empty name and counts as not rotated.
        bool rotated = std::string_view(valueOf(dict, "rotated").name()) == "true";
        // The rectangle needs exactly four numbers: "{{2,4},{30,20}}" is accepted, "{2,4}" is
        // logged and skipped.
        if (rect.size() != 4 || rotated) {
            core::logWarning(core::LogCode::AssetDamaged, kTag,
                             "frame " + name + " in " + where + " is unusable");
            continue;
        }
        SheetFrame frame;
        frame.name = std::move(name);
        frame.rect = core::Rect(rect[0], rect[1], rect[2], rect[3]);
        // Without exactly two numbers the frame keeps its default offset.
        if (offset.size() == 2) frame.offset = core::Vec2(offset[0], offset[1]);
        // Without a usable source size the frame counts as untrimmed: a rectangle of 30x20 gives
        // an original size of 30x20.
        frame.originalSize = original.size() == 2 ? core::Size(original[0], original[1])
                                                  : core::Size(rect[2], rect[3]);
        sheet.frames_.push_back(std::move(frame));
    }
    return sheet;
}

}  // namespace engine::render
