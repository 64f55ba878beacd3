// scenesheet OUT.png --theme N --key KEY --table scenes.tsv --assets DIR
// Draws the review page of theme N from the built assets in DIR: the scene on a 1280x800
// window as the placement table puts it, the board with its scattered pieces, the colouring
// picture.
#include <stdexcept>
#include <string>

#include "tools/common/PictureFile.h"
#include "tools/common/ToolMain.h"
#include "tools/scenesheet/ReviewSheet.h"
#include "tools/scenesheet/SceneTable.h"
#include "tools/scenesheet/SheetFrame.h"

namespace {

using namespace tools;

constexpr const char* kUsage =
    "usage: scenesheet OUT.png --theme N --key KEY --table scenes.tsv --assets DIR";

std::string option(int argc, char** argv, const std::string& name) {
    for (int i = 2; i + 1 < argc; i += 2)
        if (argv[i] == "--" + name) return argv[i + 1];
    throw std::runtime_error(std::string("missing --") + name + "\n" + kUsage);
}

void run(int argc, char** argv) {
    if (argc != 10) throw std::runtime_error(kUsage);
    const int theme = std::stoi(option(argc, argv, "theme"));
    const std::string key = option(argc, argv, "key");
    const std::string assets = option(argc, argv, "assets");
    const auto load = [&](const std::string& picture) {
        const auto colon = picture.find(".plist:");
        if (colon == std::string::npos) return common::readPicture(assets + "/" + picture);
        return scenesheet::readSheetFrame(assets + "/" + picture.substr(0, colon + 6),
                                          picture.substr(colon + 7));
    };
    const common::Image sheet = scenesheet::makeReviewSheet(
        "Theme " + std::to_string(theme) + " (" + key + "): scene, board and pieces, colouring",
        common::readPicture(assets + "/bg_puzzle_" + key + "_16_10.jpg"),
        scenesheet::readSceneRows(option(argc, argv, "table"), theme), load,
        scenesheet::readThemePuzzle(assets, theme));
    common::writePicture(argv[1], sheet, 90);
}

}  // namespace

int main(int argc, char** argv) {
    return tools::common::runTool("scenesheet", [&] { run(argc, argv); });
}
