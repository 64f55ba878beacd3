// Reads assets/checklist.tsv once: file, kind, theme, need, edge, checks.
#include "tests/assets/AssetTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tests::assets {

namespace {

// Loads the asset list into rows once and answers every query from that one table. parseRow() cuts
// a line into fields and checks, and value() does the word matching that has() and list() build
// on. The row filters return copies, so callers may change them freely, while findRow() points
// into the table itself. checkEveryBuiltRow() takes such a selection and runs the caller's check
// on the files that exist.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        // Without a further separator, at is npos and substr() stops at the end of the text, which
        // yields the last field. Empty fields are kept: "a;" gives "a" and "", and an empty text
        // gives one empty field.
        fields.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return fields;
        start = at + 1;
    }
}

std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // For " top " the first letter is at 1 and the last at 3, so the length is 3 - 1 + 1 = 3. Tabs
    // are not trimmed.
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool ofKind(const AssetRow& row, std::initializer_list<std::string_view> kinds) {
    return std::find(kinds.begin(), kinds.end(), row.kind) != kinds.end();
}

}  // namespace

bool AssetRow::has(std::string_view word) const {
    return value(word).has_value();
}

bool AssetRow::mayTouch(std::string_view side) const {
    if (edge == "touches") return true;
    // An edge of "-" becomes a single entry that equals no side, so such a row may touch none.
    for (const std::string& listed : split(edge, ','))
        if (trimmed(listed) == side) return true;
    return false;
}

std::optional<std::string> AssetRow::value(std::string_view word) const {
    for (const std::string& check : checks) {
        // A bare word gives an empty string, not nullopt, so has() is true for it.
        if (check == word) return std::string();
        // The space must follow at once: for the word "size", "size 3" gives "3" but "sizes 3"
        // does not match. The first matching check wins.
        if (check.size() > word.size() && check.starts_with(word) && check[word.size()] == ' ')
            return check.substr(word.size() + 1);
    }
    return std::nullopt;
}

std::vector<std::string> AssetRow::list(std::string_view word) const {
    const std::optional<std::string> v = value(word);
    if (!v || v->empty()) return {};
    std::vector<std::string> items;
    for (const std::string& item : split(*v, ','))
        items.push_back(trimmed(item));
    return items;
}

std::optional<AssetRow> parseRow(const std::string& line) {
    if (line.empty() || line.starts_with('#') || line.starts_with("file\t")) return std::nullopt;
    const std::vector<std::string> f = split(line, '\t');
    // Fields past the sixth are ignored.
    if (f.size() < 6) return std::nullopt;
    // Only the exact text "optional" frees a row from being needed; anything else, even a blank,
    // makes it needed.
    AssetRow row{f[0], f[1], f[2], f[3] != "optional", f[4], {}};
    // A lone "-" stands for no checks. Blank pieces are dropped, so a trailing semicolon adds
    // nothing.
    if (f[5] != "-")
        for (const std::string& check : split(f[5], ';'))
            if (!trimmed(check).empty()) row.checks.push_back(trimmed(check));
    return row;
}

const std::vector<AssetRow>& assetTable() {
    static const std::vector<AssetRow> rows = [] {
        std::vector<AssetRow> out;
        std::ifstream in(sourcePath("assets/checklist.tsv"));
        for (std::string line; std::getline(in, line);)
            if (auto row = parseRow(line)) out.push_back(*row);
        return out;
    }();
    // Tested outside the initialiser, which runs only once, so that every test that asks for an
    // empty table fails and not just the first.
    if (rows.empty()) ADD_FAILURE() << "cannot read " << sourcePath("assets/checklist.tsv");
    return rows;
}

std::vector<AssetRow> sharedRows(std::initializer_list<std::string_view> kinds) {
    std::vector<AssetRow> out;
    for (const AssetRow& row : assetTable())
        if (ofKind(row, kinds) && sharedByEveryTheme(row) && !row.optional()) out.push_back(row);
    return out;
}

std::vector<AssetRow> builtOrNeededRows(std::initializer_list<std::string_view> kinds) {
    // Needed rows come first and optional ones after them, so the result is not in table order.
    std::vector<AssetRow> out = sharedRows(kinds);
    for (const AssetRow& row : assetTable())
        if (ofKind(row, kinds) && sharedByEveryTheme(row) && row.optional() &&
            assetExists(row.name))
            out.push_back(row);
    return out;
}

void checkEveryBuiltRow(const std::vector<AssetRow>& rows,
                        const std::function<void(const AssetRow&)>& check) {
    // An empty selection would otherwise pass without having checked anything.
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
    return row.theme == "all";
}

// The pointer stays valid because the table is static and const. The first row of that name wins;
// null means there is none.
const AssetRow* findRow(std::string_view name) {
    for (const AssetRow& row : assetTable())
        if (row.name == name) return &row;
    return nullptr;
}

std::string sourcePath(const std::string& relative) {
    return std::string(QUINTARO_SOURCE_DIR) + "/" + relative;
}

std::string assetPath(const std::string& name) {
    return std::string(QUINTARO_ASSET_DIR) + "/" + name;
}

bool assetExists(const std::string& name) {
    return std::filesystem::is_regular_file(assetPath(name));
}

std::optional<std::string> readFile(const std::string& path) {
    // Binary mode keeps the bytes and line ends as they are. An empty file gives an empty string;
    // only one that cannot be opened gives nullopt.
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
