// The nine themes, the rows of the asset list that name each, and the piece count that
// expands a theme's piece pattern.
#include "tests/assets/ThemeRows.h"

#include <pugixml.hpp>

#include <filesystem>
#include <regex>

namespace tests::assets {

// Selects the asset rows of one theme and turns each pattern row into one row per puzzle piece.
// themeRows() matches rows by the theme's key, then uses its index to have layoutPieceCount()
// count the pieces in the built layout file.
const std::vector<Theme>& allThemes() {
    static const std::vector<Theme> themes = {{1, "farm"},   {2, "seabed"}, {3, "xmas"},
                                              {4, "garden"}, {5, "safari"}, {6, "spooky"},
                                              {7, "space"},  {8, "woods"},  {9, "dinoland"}};
    return themes;
}

bool themeHasLanded(const Theme& theme) {
    return std::filesystem::is_regular_file(std::string(QUINTARO_SOURCE_DIR) + "/assets/themes/" +
                                            theme.key + "/puzzle.tsv");
}

std::vector<AssetRow> themeRows(const Theme& theme, std::vector<std::string>& unexpanded) {
    std::vector<AssetRow> rows;
    for (const AssetRow& row : assetTable()) {
        if (row.optional() || sharedByEveryTheme(row) || row.theme != theme.key) continue;
        if (!row.pattern()) {
            rows.push_back(row);
            continue;
        }
        const int pieces = layoutPieceCount(theme.index);
        // Catches both -1 for a file that does not load and 0 for one without positions. The
        // caller's list is added to, not cleared.
        if (pieces <= 0) {
            unexpanded.push_back(row.name + " (no readable " + std::to_string(theme.index) +
                                 "-ipad-normal.xml to count the pieces)");
            continue;
        }
        for (int k = 1; k <= pieces; ++k) {
            AssetRow piece = row;
            // With three pieces, "2_{k}.png" becomes "2_1.png", "2_2.png" and "2_3.png"; the other
            // fields are copied.
            piece.name = std::regex_replace(row.name, std::regex(R"(\{k\})"), std::to_string(k));
            rows.push_back(piece);
        }
    }
    return rows;
}

int layoutPieceCount(int index) {
    pugi::xml_document doc;
    if (!doc.load_file(assetPath(std::to_string(index) + "-ipad-normal.xml").c_str())) return -1;
    // Each piece has two integers at this depth, so 24 of them make 12 pieces. The path also
    // demands version 1.0.
    return static_cast<int>(
        doc.select_nodes("plist[@version='1.0']/dict/dict/dict/dict/integer").size() / 2);
}

}  // namespace tests::assets
