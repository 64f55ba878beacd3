// The design's asset table (assets.tsv) as rows, the rule that picks the assets every theme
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
    std::string kind;  // picture, sheet, sound, music, skeleton, font, xml, text
    std::string part;
    std::string role;
    std::string requirements;

    bool optional() const { return requirements.starts_with("OPTIONAL"); }
    bool pattern() const { return name.find("{k}") != std::string::npos; }
};

// Every row of the table; an unreadable table fails the calling test.
const std::vector<AssetRow>& assetTable();
// Rows of these kinds that every theme shares and the game needs (OPTIONAL rows left out).
std::vector<AssetRow> sharedRows(std::initializer_list<std::string_view> kinds);
// sharedRows() and the OPTIONAL rows of these kinds that were built anyway, which are held to
// the same rules.
std::vector<AssetRow> builtOrNeededRows(std::initializer_list<std::string_view> kinds);
// Runs check on each row whose file was built, inside a trace naming the row, then fails once
// listing every row whose file is missing.
void checkEveryBuiltRow(const std::vector<AssetRow>& rows,
                        const std::function<void(const AssetRow&)>& check);
const AssetRow* findRow(std::string_view name);
// False for the rows of one theme (its board, pieces, scene sprites, sounds, backgrounds).
bool sharedByEveryTheme(const AssetRow& row);

std::string designDir();  // the folder of assets.tsv and assets.md
std::string assetPath(const std::string& name);
bool assetExists(const std::string& name);
std::optional<std::string> readFile(const std::string& path);
std::string joinNames(const std::vector<std::string>& names);

}  // namespace tests::assets
