// The nine themes and the rows of the asset table that belong to each: which theme a row is
// for, its pattern rows expanded into file names, and whether the theme's content folder has
// landed in the source tree yet.
#pragma once

#include <string>
#include <vector>

#include "tests/assets/AssetTable.h"

namespace tests::assets {

struct Theme {
    int index;        // 1..9, the number the per-theme file names start with
    const char* key;  // farm, seabed, ... as in the theme's folder and background names
};

const std::vector<Theme>& allThemes();

// A theme is checked once its folder under assets/themes/ holds its puzzle.tsv.
bool themeHasLanded(const Theme& theme);

// The theme's rows the game needs (OPTIONAL rows left out), with N_{k}.png expanded to one
// row per piece of the layout file; a pattern that cannot be expanded lands in `unexpanded`.
std::vector<AssetRow> themeRows(const Theme& theme, std::vector<std::string>& unexpanded);

// Number of piece position pairs in N-ipad-normal.xml, read as the puzzle page reads them;
// -1 when the file does not parse.
int layoutPieceCount(int index);

}  // namespace tests::assets
