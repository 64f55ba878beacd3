// The rows of assets/scenes.tsv for one theme: which picture each scene object shows, where it
// stands, how large it is drawn and what it hangs from.
#pragma once

#include <string>
#include <vector>

namespace tools::scenesheet {

struct SceneRow {
    std::string picture;  // a picture file, or SHEET.plist:FRAME
    std::string x, y, size;
    double anchorX = 0.5, anchorY = 0.5;
    int z = 0;
    std::string parent;  // page, bg or an earlier row's picture
    bool shown = true;
};

// Throws std::runtime_error naming the line of a malformed row.
std::vector<SceneRow> readSceneRows(const std::string& path, int theme);

}  // namespace tools::scenesheet
