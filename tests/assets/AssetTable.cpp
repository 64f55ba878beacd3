// Reads assets.tsv once. A row belongs to one theme when only the theme Parts name it, or its
// name is one of the per-theme patterns (board, pieces, outline, spoken name, layout, theme
// backgrounds, promotion pictures, scene sprites); everything else is shared.
#include "tests/assets/AssetTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace tests::assets {

namespace {

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

bool onlyThemeParts(const std::string& parts) {
    static const std::regex partNumber(R"(\d+\.\d+)");
    bool any = false;
    for (std::sregex_iterator it(parts.begin(), parts.end(), partNumber), end; it != end; ++it) {
        const std::string part = it->str();
        if (part != "3.1" && part != "3.2" && part != "3.3" && part != "4.1") return false;
        any = true;
    }
    return any;
}

bool perThemeName(const std::string& name) {
    static const std::regex perTheme(
        R"(^([1-9](\.png|_dc\.png|_\{k\}\.png|\.mp3|-ipad-normal\.xml)|bg_puzzle_.*|bg_paint_.*|adv_.*|sanim.*)$)");
    return std::regex_match(name, perTheme);
}

bool ofKind(const AssetRow& row, std::initializer_list<std::string_view> kinds) {
    return std::find(kinds.begin(), kinds.end(), row.kind) != kinds.end();
}

}  // namespace

const std::vector<AssetRow>& assetTable() {
    static const std::vector<AssetRow> rows = [] {
        std::vector<AssetRow> out;
        std::ifstream in(QUINTARO_ASSET_TABLE);
        std::string line;
        bool header = true;
        while (std::getline(in, line)) {
            if (header) {
                header = false;
                continue;
            }
            std::vector<std::string> f = splitTabs(line);
            if (f.size() < 5) continue;
            out.push_back({f[0], f[1], f[2], f[3], f[4]});
        }
        return out;
    }();
    if (rows.empty()) ADD_FAILURE() << "cannot read the asset table " << QUINTARO_ASSET_TABLE;
    return rows;
}

std::vector<AssetRow> sharedRows(std::initializer_list<std::string_view> kinds) {
    std::vector<AssetRow> out;
    for (const AssetRow& row : assetTable())
        if (ofKind(row, kinds) && sharedByEveryTheme(row) && !row.optional()) out.push_back(row);
    return out;
}

std::vector<AssetRow> builtOrNeededRows(std::initializer_list<std::string_view> kinds) {
    std::vector<AssetRow> out = sharedRows(kinds);
    for (const AssetRow& row : assetTable())
        if (ofKind(row, kinds) && sharedByEveryTheme(row) && row.optional() &&
            assetExists(row.name))
            out.push_back(row);
    return out;
}

void checkEveryBuiltRow(const std::vector<AssetRow>& rows,
                        const std::function<void(const AssetRow&)>& check) {
    EXPECT_FALSE(rows.empty()) << "no rows to check";
    std::vector<std::string> missing;
    for (const AssetRow& row : rows) {
        if (!assetExists(row.name)) {
            missing.push_back(row.name);
            continue;
        }
        SCOPED_TRACE(row.name);
        check(row);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " not built yet: " << joinNames(missing);
}

bool sharedByEveryTheme(const AssetRow& row) {
    return !onlyThemeParts(row.part) && !perThemeName(row.name);
}

const AssetRow* findRow(std::string_view name) {
    for (const AssetRow& row : assetTable())
        if (row.name == name) return &row;
    return nullptr;
}

std::string designDir() {
    return std::filesystem::path(QUINTARO_ASSET_TABLE).parent_path().string();
}

std::string assetPath(const std::string& name) {
    return std::string(QUINTARO_ASSET_DIR) + "/" + name;
}

bool assetExists(const std::string& name) {
    return std::filesystem::is_regular_file(assetPath(name));
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace tests::assets
