// Built with pugixml so the text is always well-formed, then written atomically.
#include "tools/jigsaw/LayoutWriter.h"

#include <pugixml.hpp>

#include <charconv>
#include <sstream>

#include "tools/common/AtomicFile.h"

namespace tools::jigsaw {
namespace {

// Shortest text that reads back as the same number, independent of the locale.
std::string decimal(double value) {
    // The shortest form of a double needs at most 24 characters, so 32 are enough. to_chars adds
    // no terminating zero, which is why the string is built from the end pointer.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

void addValue(pugi::xml_node parent, const char* name, const std::string& text) {
    parent.append_child(name).text().set(text.c_str());
}

// The element names follow the order of PageFit::scales, so the two have to change together.
void addFit(pugi::xml_node dict, const char* name, const PageFit& fit) {
    pugi::xml_node page = dict.append_child(name);
    addValue(page, "scala_4_3", decimal(fit.scales[0]));
    addValue(page, "scala_16_10", decimal(fit.scales[1]));
    addValue(page, "scala_16_9", decimal(fit.scales[2]));
    addValue(page, "offsetY", decimal(fit.offsetY));
}

}  // namespace

void LayoutWriter::write(const std::string& path, const std::vector<PiecePosition>& pieces,
                         const PageFit& puzzle, const PageFit& paint, int background) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    pugi::xml_node top = plist.append_child("dict");

    pugi::xml_node placement = top.append_child("dict");
    // The whole picture's top-left corner in the pieces' space.
    addValue(placement, "integer", "0");
    addValue(placement, "integer", "0");
    pugi::xml_node group = placement.append_child("dict");
    // Entries carry no piece number: the order of pieces is all that ties an entry to its piece,
    // so it must be kept.
    for (const PiecePosition& piece : pieces) {
        pugi::xml_node entry = group.append_child("dict");
        // x goes before y; both elements have the same name, so only their order tells them apart.
        addValue(entry, "integer", std::to_string(piece.x));
        addValue(entry, "integer", std::to_string(piece.y));
    }

    addFit(top, "puzzle", puzzle);
    // Looks up the element that addFit has just appended, so it must follow that call. Only the
    // puzzle page gets a background number.
    addValue(top.child("puzzle"), "bg", std::to_string(background));
    addFit(top, "paint", paint);

    // The whole document is turned into text in memory first, so the file is replaced in one go.
    std::ostringstream text;
    doc.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    common::writeFileAtomically(path, text.str());
}

}  // namespace tools::jigsaw
