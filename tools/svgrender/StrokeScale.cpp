// Stroke widths are rewritten in the SVG text before librsvg sees it: librsvg has no way to
// scale strokes apart from the geometry. The sources give stroke widths as attributes only.
#include "tools/svgrender/StrokeScale.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace tools::svgrender {

namespace {

void scaleStrokes(pugi::xml_node node, double factor) {
    if (pugi::xml_attribute width = node.attribute("stroke-width")) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", std::strtod(width.value(), nullptr) * factor);
        width.set_value(text);
    }
    for (pugi::xml_node child : node.children())
        scaleStrokes(child, factor);
}

}  // namespace

std::string scaledStrokes(const std::string& path, double factor) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(path.c_str());
    if (!parsed) throw std::runtime_error("cannot read " + path + ": " + parsed.description());
    scaleStrokes(document.document_element(), factor);
    std::ostringstream text;
    document.save(text, "", pugi::format_raw);
    return text.str();
}

}  // namespace tools::svgrender
