// Reading a puzzle layout file. Its dictionaries are read by nesting depth and position, not
// by keys: the second level holds the whole picture's corner, the fourth level the pieces'.
#include "KOVAS/pages/KOVAS_PositionsObj.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"

namespace kovas {

namespace {

constexpr std::string_view kLogTag = "KOVAS_PositionsObj";
constexpr const char* kPieceQuery = "plist[@version='1.0']/dict/dict/dict/dict/integer";
constexpr const char* kPictureQuery = "plist[@version='1.0']/dict/dict/integer";

// The selected values in document order, read in (x, y) pairs; an unpaired last value is
// dropped.
template <typename Each>
void forEachPair(const pugi::xml_document& document, const char* query, Each each) {
    pugi::xpath_node_set values = document.select_nodes(query);
    values.sort();
    bool haveX = false;
    float x = 0.f;
    for (const pugi::xpath_node& value : values) {
        const float v = value.node().text().as_float();
        if (!haveX) {
            x = v;
        } else {
            each(engine::core::Vec2(x, v));
        }
        haveX = !haveX;
    }
}

// No window the game opens is taller than this many points, so no offset needs more.
constexpr double kLargestOffset = 16384.0;

// A page's vertical offset in points, truncated toward zero (-7.9 is -7). A value beyond any
// window, or no number at all, is damage: read as 0, as a missing one is, with a log line.
int offsetOf(const pugi::xml_node& page, const std::string& source) {
    const pugi::xml_text text = page.child("offsetY").text();
    const double value = text.as_double();
    if (std::isfinite(value) && std::abs(value) <= kLargestOffset) return static_cast<int>(value);
    engine::core::logWarning(engine::core::LogCode::AssetDamaged, kLogTag,
                             source + ": the " + page.name() + " offset " + text.as_string() +
                                 " is out of range; 0 is used");
    return 0;
}

}  // namespace

KOVAS_PositionsObj::KOVAS_PositionsObj(int index)
    : KOVAS_PositionsObj(index, engine::scene::Director::getInstance().getWinSize()) {}

KOVAS_PositionsObj::KOVAS_PositionsObj(int index, const engine::core::Size& window) {
    const std::string name = fileNameFor(index);
    const auto bytes = engine::storage::FileUtils::getInstance().readFile(name);
    if (!bytes) {
        engine::core::logWarning(engine::core::LogCode::AssetMissing, kLogTag, name);
        return;
    }
    read(*bytes, name, window);
}

std::string KOVAS_PositionsObj::fileNameFor(int index) {
    return std::to_string(index) + "-ipad-normal.xml";
}

const char* KOVAS_PositionsObj::scaleElementFor(const engine::core::Size& window) {
    const float longer = std::max(window.width, window.height);
    const float shorter = std::min(window.width, window.height);
    // The ratio is taken in single precision and compared in double, so 1.43 exactly (which
    // is a little below 1.43 as a float) still counts as 4:3.
    const double r = shorter > 0.f ? static_cast<double>(longer / shorter) : 1.0;
    if (r < 1.43) return "scala_4_3";
    if (r < 1.69) return "scala_16_10";
    return "scala_16_9";
}

void KOVAS_PositionsObj::read(std::string_view xml, const std::string& source,
                              const engine::core::Size& window) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        engine::core::logWarning(engine::core::LogCode::XmlParseFailed, kLogTag,
                                 source + ": " + parsed.description());
        return;
    }
    loaded_ = true;
    forEachPair(document, kPieceQuery, [this](const Vec2& p) { Positions.push_back(p); });
    forEachPair(document, kPictureQuery, [this](const Vec2& p) { FinalPosition = p; });

    const char* scale = scaleElementFor(window);
    const pugi::xml_node top = document.child("plist").child("dict");
    const pugi::xml_node puzzle = top.child("puzzle");
    const pugi::xml_node paint = top.child("paint");
    PuzzleScale = puzzle.child(scale).text().as_float();
    PuzzleOffsetY = offsetOf(puzzle, source);
    PuzzleBackgroundID = puzzle.child("bg").text().as_int();
    PaintScale = paint.child(scale).text().as_float();
    PaintOffsetY = offsetOf(paint, source);
    if (Positions.empty())
        engine::core::logWarning(engine::core::LogCode::AssetDamaged, kLogTag,
                                 source + " places no pieces");
}

}  // namespace kovas
