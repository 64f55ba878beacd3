// Reading the main page's button positions: the document's "menuButtonsPos/key" elements,
// each with its theme in the "id" attribute and its values in child elements.
#include "game/pages/MenuButtonPosObj.h"

#include <pugixml.hpp>
#include <string>

#include "engine/core/Log.h"

namespace {
// Turns the position document into list entries in one pass: parse, select the key elements, put
// them in document order, append. Entries already in the list are left alone, so several documents
// can be read into one list. A problem is logged under the source's name and ends the call before
// anything is appended.
constexpr std::string_view kLogTag = "MenuButtonPosObj";
}

namespace game {

MenuButtonPosObj::MenuButtonPosObj(int key, int x, int y, float scale)
    : position_(static_cast<float>(x), static_cast<float>(y)), scalatura_(scale), key_(key) {}

void MenuButtonPosObj::appendFromXml(std::string_view xml, std::string_view source, List& into) {
    using engine::core::LogCode;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        engine::core::logWarning(LogCode::XmlParseFailed, kLogTag,
                                 std::string(source) + ": " + parsed.description());
        return;
    }
    pugi::xpath_node_set keys = document.select_nodes("menuButtonsPos/key");
    // An XPath result has no promised order until it is sorted, and the order of the list matters
    // to the main page.
    keys.sort();
    // A root without keys is a valid, empty document and passes silently; the warning is for a
    // missing root.
    if (keys.empty() && !document.child("menuButtonsPos")) {
        engine::core::logWarning(LogCode::AssetDamaged, kLogTag,
                                 std::string(source) + " has no menuButtonsPos root");
        return;
    }
    for (const pugi::xpath_node& selected : keys) {
        const pugi::xml_node key = selected.node();
        // pugixml gives an empty node or attribute for what is absent, and that reads as 0, so a
        // key without "scale" still becomes an entry, with scale 0.
        into.push_back(std::make_unique<MenuButtonPosObj>(
            key.attribute("id").as_int(), key.child("xValue").text().as_int(),
            key.child("yValue").text().as_int(), key.child("scale").text().as_float()));
    }
}

}  // namespace game
