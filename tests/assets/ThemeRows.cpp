// A row is one theme's when its role names that theme's key (the first one named: the shared
// wind sound names the garden first); a sheet's texture row follows its sheet.
#include "tests/assets/ThemeRows.h"

#include <pugixml.hpp>

#include <filesystem>
#include <regex>

namespace tests::assets {
namespace {

std::string themeKeyOf(const AssetRow& row) {
    static const std::regex texture(R"(^texture of ([A-Za-z0-9_]+\.plist))");
    std::smatch m;
    if (std::regex_search(row.role, m, texture)) {
        const AssetRow* sheet = findRow(m[1].str());
        return sheet ? themeKeyOf(*sheet) : "";
    }
    static const std::regex key(
        R"(\b(farm|seabed|xmas|garden|safari|spooky|space|woods|dinoland)\b)");
    return std::regex_search(row.role, m, key) ? m[1].str() : "";
}

}  // namespace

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
        if (row.optional() || sharedByEveryTheme(row) || themeKeyOf(row) != theme.key) continue;
        if (!row.pattern()) {
            rows.push_back(row);
            continue;
        }
        const int pieces = layoutPieceCount(theme.index);
        if (pieces <= 0) {
            unexpanded.push_back(row.name + " (no readable " + std::to_string(theme.index) +
                                 "-ipad-normal.xml to count the pieces)");
            continue;
        }
        for (int k = 1; k <= pieces; ++k) {
            AssetRow piece = row;
            piece.name = std::regex_replace(row.name, std::regex(R"(\{k\})"), std::to_string(k));
            rows.push_back(piece);
        }
    }
    return rows;
}

int layoutPieceCount(int index) {
    pugi::xml_document doc;
    if (!doc.load_file(assetPath(std::to_string(index) + "-ipad-normal.xml").c_str())) return -1;
    return static_cast<int>(
        doc.select_nodes("plist[@version='1.0']/dict/dict/dict/dict/integer").size() / 2);
}

}  // namespace tests::assets
