// The review page of one theme: its scene, its board with the pieces scattered around it, and
// its colouring picture, side by side under a title.
#pragma once

#include <string>
#include <vector>

#include "tools/common/Image.h"
#include "tools/scenesheet/ScenePainter.h"

namespace tools::scenesheet {

struct ThemePuzzle {
    common::Image board;
    std::vector<common::Image> pieces;
    common::Image colouring;
    double puzzleScale = 1, puzzleOffsetY = 0;  // for a 16:10 window, as the layout file says
    double paintScale = 1, paintOffsetY = 0;
};

// Reads N.png, N_1.png.., N_dc.png and N-ipad-normal.xml from assetDir.
ThemePuzzle readThemePuzzle(const std::string& assetDir, int index);

common::Image makeReviewSheet(const std::string& title, const common::Image& background,
                              const std::vector<SceneRow>& rows, const PictureLoader& load,
                              const ThemePuzzle& puzzle);

}  // namespace tools::scenesheet
