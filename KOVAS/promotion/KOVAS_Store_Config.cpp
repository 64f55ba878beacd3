// Reading the stored catalogue document.
#include "KOVAS/promotion/KOVAS_Store_Config.h"

#include <pugixml.hpp>

#include "engine/storage/FileUtils.h"

namespace kovas {

namespace {

// Turns the stored XML catalogue into banner and section lists that hold only usable entries. A
// load first empties both lists, then passes every banner and icon element through the same reader
// and the same filter, so the two kinds obey one rule. The picture list is built afterwards from
// whatever survived.
KOVAS_Store_Config::Item readItem(const pugi::xml_node& node, const char* titleElement) {
    KOVAS_Store_Config::Item item;
    item.setDataId(node.child("id").text().as_int(0));
    item.setDataName(node.child("name").text().as_string());
    item.setDataImageUrl(node.child("img").text().as_string());
    item.setDataUrl(node.child("link_Android").text().as_string());
    // Only the exact text "1" counts as a link; "true" or a missing element gives false.
    item.setDataIsLink(std::string(node.child("isLink").text().as_string()) == "1");
    item.setDataTitle(node.child(titleElement).text().as_string());
    return item;
}

}  // namespace

// A missing element was read as empty text, so it is turned down here like an empty one.
bool KOVAS_Store_Config::keeps(const Item& item) const {
    return !item.getDataUrl().empty() && !item.getDataImageUrl().empty() &&
           item.getDataName() != ownAppId_;
}

// The pointers lead into this object's own vectors, so they are good only until the next
// deserialize or the object's end.
std::vector<const KOVAS_Store_Config::Item*> KOVAS_Store_Config::getPictureItems() const {
    std::vector<const Item*> items;
    for (const Banner& banner : banners)
        items.push_back(&banner);
    for (const Section& section : sections)
        for (const Icon& icon : section.getIcons())
            items.push_back(&icon);
    return items;
}

bool KOVAS_Store_Config::deserialize(const std::string& path) {
    // Cleared before the file is read, so a failed read leaves no entries of the previous
    // catalogue.
    banners.clear();
    sections.clear();
    auto contents = engine::storage::FileUtils::getInstance().readFile(path);
    if (!contents) return false;
    pugi::xml_document doc;
    if (!doc.load_buffer(contents->data(), contents->size())) return false;

    pugi::xml_node root = doc.child("listStoreDataRoot");
    dataCheck = root.child("check").text().as_string();
    for (pugi::xml_node node : root.child("arrayBanners").children("bannerItem")) {
        Banner banner = readItem(node, "bannerTitle");
        if (keeps(banner)) banners.push_back(std::move(banner));
    }
    for (pugi::xml_node node : root.child("arraySections").children("sectionItem")) {
        Section section;
        section.setDataId(node.child("id").text().as_int(0));
        section.setDataTitle(node.child("sectionTitle").text().as_string());
        std::vector<Icon> icons;
        for (pugi::xml_node iconNode : node.child("section_Icons").children("iconItem")) {
            Icon icon = readItem(iconNode, "iconTitle");
            if (keeps(icon)) icons.push_back(std::move(icon));
        }
        // A section whose icons were all filtered out is dropped, title included.
        if (icons.empty()) continue;
        section.setIcons(std::move(icons));
        sections.push_back(std::move(section));
    }
    return true;
}

}  // namespace kovas
