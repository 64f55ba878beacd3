// The project's list of built assets (assets/checklist.tsv) as rows, the rows every theme
// shares, and small helpers to find and read built assets.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tests::assets {

struct AssetRow {
    std::string name;
    std::string kind;   // picture, sheet, sound, music, skeleton, font, xml, text
    std::string theme;  // "all" or one theme's key
    bool needed = true;
    // "touches" (may reach every side of its picture), "-" (keeps a clear border) or the
    // sides it may reach, comma-separated: "top" for a bell hanging on its ribbon.
    std::string edge = "-";
    std::vector<std::string> checks;  // "word" or "word value"

    bool optional() const { return !needed; }
    bool pattern() const { return name.find("{k}") != std::string::npos; }
    bool has(std::string_view word) const;
    // side: "top", "bottom", "left" or "right".
    bool mayTouch(std::string_view side) const;
    // The value after the word, if the row has it.
    std::optional<std::string> value(std::string_view word) const;
    // A comma-separated value as a list; empty when the row lacks the word.
    std::vector<std::string> list(std::string_view word) const;
};

// One line of the list (tab-separated); nullopt for comments, the header and short lines.
std::optional<AssetRow> parseRow(const std::string& line);
// Every row of the list; an unreadable list fails the calling test.
const std::vector<AssetRow>& assetTable();
// Rows of these kinds that every theme shares and the game needs (optional rows left out).
std::vector<AssetRow> sharedRows(std::initializer_list<std::string_view> kinds);
// sharedRows() and the optional rows of these kinds that were built anyway, which are held to
// the same rules.
std::vector<AssetRow> builtOrNeededRows(std::initializer_list<std::string_view> kinds);
// Runs check on each row whose file was built, inside a trace naming the row, then fails once
// listing every row whose file is missing.
void checkEveryBuiltRow(const std::vector<AssetRow>& rows,
                        const std::function<void(const AssetRow&)>& check);
const AssetRow* findRow(std::string_view name);
bool sharedByEveryTheme(const AssetRow& row);

std::string sourcePath(const std::string& relative);  // a file of the source tree
std::string assetPath(const std::string& name);
bool assetExists(const std::string& name);
std::optional<std::string> readFile(const std::string& path);
std::string joinNames(const std::vector<std::string>& names);

}  // namespace tests::assets
