// A character, button or sheet frame that reaches the outermost row or column of its picture
// was cut off when drawn: the tuft, tail or hand ends in a straight line on screen. Only rows of
// the asset list marked "touches" (backgrounds, bars, boards, pieces) may be opaque there, and a
// row naming sides only on those sides. A scene's characters may name none: each one turns,
// rises, swings or is scaled about its centre, or stands on a window whose shape moves it, so
// a vine or ribbon run up to the picture's top or a body ending at its bottom shows its cut
// end sooner or later.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/assets/AssetTable.h"
#include "tests/assets/ThemeRows.h"
#include "tests/tools/puzzles/GameDecoder.h"
#include "tools/scenesheet/SceneTable.h"
#include "tools/scenesheet/SheetFrame.h"

namespace tests::assets {
namespace {

using tools::common::Image;

// Anti-aliasing of a shape that only comes near the border stays faint; a shape the border
// cuts is solid there.
constexpr std::uint8_t kSolid = 128;

// "" when the sides the row does not let it reach are clear, else where the first solid
// pixels are.
std::string solidBorder(const AssetRow& row, const Image& image) {
    const int w = image.width(), h = image.height();
    int count = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool checked =
                (y == 0 && !row.mayTouch("top")) || (y == h - 1 && !row.mayTouch("bottom")) ||
                (x == 0 && !row.mayTouch("left")) || (x == w - 1 && !row.mayTouch("right"));
            if (!checked || image.pixel(x, y)[3] < kSolid) continue;
            if (count++ == 0) firstX = x, firstY = y;
        }
    if (count == 0) return "";
    return std::to_string(count) + " solid border pixels of " + std::to_string(w) + "x" +
           std::to_string(h) + ", the first at (" + std::to_string(firstX) + ", " +
           std::to_string(firstY) + ")";
}

std::string lines(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items)
        out += item + "\n";
    return out;
}

TEST(Edges, PicturesAndSheetFramesKeepAClearBorderUnlessListedAsTouching) {
    std::vector<std::string> cut;
    for (const AssetRow& row : assetTable()) {
        if (row.edge == "touches" || row.pattern() || !assetExists(row.name)) continue;
        try {
            if (row.kind == "picture") {
                const std::string fault = solidBorder(
                    row, tools::puzzles::testing::decodeAsTheGameDoes(assetPath(row.name)));
                if (!fault.empty()) cut.push_back(row.name + ": " + fault);
            }
            if (row.kind == "sheet") {
                for (const std::string& frame :
                     tools::scenesheet::sheetFrameNames(assetPath(row.name))) {
                    const std::string fault = solidBorder(
                        row, tools::scenesheet::readSheetFrame(assetPath(row.name), frame));
                    if (!fault.empty()) cut.push_back(row.name + " " + frame + ": " + fault);
                }
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << row.name << ": " << e.what();
        }
    }
    EXPECT_TRUE(cut.empty()) << "drawn to their edge, so cut off on screen (mark the row "
                                "\"touches\" in assets/checklist.tsv if meant):\n"
                             << lines(cut);
}

TEST(Edges, SceneCharactersReachNoSideOfTheirPictures) {
    std::vector<std::string> allowed;
    for (const Theme& theme : allThemes())
        for (const auto& scene : tools::scenesheet::readSceneRows(
                 std::string(QUINTARO_SOURCE_DIR) + "/assets/scenes.tsv", theme.index)) {
            const std::string file = scene.picture.substr(0, scene.picture.find(':'));
            for (const AssetRow& row : assetTable())
                if (row.name == file && row.edge != "-" && row.edge != "touches")
                    allowed.push_back(file + " may reach " + row.edge);
        }
    EXPECT_TRUE(allowed.empty()) << "scene characters drawn to a side of their picture:\n"
                                 << lines(allowed);
}

}  // namespace
}  // namespace tests::assets
