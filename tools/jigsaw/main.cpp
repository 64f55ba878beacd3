// jigsaw: cuts a puzzle picture into classic tab-and-blank pieces. Writes, into the output
// folder, the board N.png, the pieces N_1.png .. N_k.png (row by row from the top-left, each
// the size of its piece with knobs, transparent around it, a light-and-dark rim along its
// edge) and the layout file
// N-ipad-normal.xml that tells the game where each piece belongs.
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "jigsaw/JigsawCut.h"
#include "jigsaw/PieceMap.h"
#include "jigsaw/PieceRim.h"
#include "tools/common/PngFile.h"
#include "tools/common/ToolMain.h"
#include "tools/jigsaw/ArgList.h"
#include "tools/jigsaw/BoardPainter.h"
#include "tools/jigsaw/LayoutWriter.h"

using namespace tools::jigsaw;
using namespace ::jigsaw;
using tools::common::Image;

namespace {

constexpr const char* kUsage =
    "usage: jigsaw --picture IN.png --rows R --cols C --seed S --index N --out DIR\n"
    "              [--puzzle-scales 0.8,0.8,0.75] [--paint-scales 0.9,0.9,0.85]\n"
    "              [--puzzle-offset -4] [--paint-offset 0] [--bg 1]\n"
    "Scales are for 4:3, 16:10 and 16:9 screens; offsets in percent of the screen height.";

// Below this a piece's knobs would be a few pixels across.
constexpr int kSmallestPiece = 16;

std::array<double, 3> three(const std::vector<double>& values) {
    return {values[0], values[1], values[2]};
}

void cut(int argc, char** argv) {
    ArgList args(argc, argv,
                 {"picture", "rows", "cols", "seed", "index", "out", "puzzle-scales",
                  "paint-scales", "puzzle-offset", "paint-offset", "bg"},
                 kUsage);
    Image picture = tools::common::readPng(args.text("picture"));
    int rows = args.integer("rows");
    int cols = args.integer("cols");
    auto seed = static_cast<uint32_t>(args.integer("seed"));
    std::string base = args.text("out") + "/" + std::to_string(args.integer("index"));
    PageFit puzzle{three(args.numbers("puzzle-scales", {0.80, 0.80, 0.75})),
                   args.number("puzzle-offset", -4)};
    PageFit paint{three(args.numbers("paint-scales", {0.90, 0.90, 0.85})),
                  args.number("paint-offset", 0)};
    int background = args.integer("bg", 1);
    if (rows < 1 || cols < 1 || picture.width() / cols < kSmallestPiece ||
        picture.height() / rows < kSmallestPiece) {
        throw std::runtime_error("pieces must be at least " + std::to_string(kSmallestPiece) +
                                 " pixels on each side");
    }
    // Invisible pixels carry no colour worth keeping; the game's transparency tests want all
    // four channels at zero.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            if (p[3] == 0) {
                p[0] = p[1] = p[2] = 0;
            }
        }
    }

    JigsawCut jigsaw(picture.width(), picture.height(), rows, cols, seed);
    PieceMap map(picture.width(), picture.height(), jigsaw.pieces());
    if (!map.fault().empty()) {
        throw std::runtime_error("the cut does not share the picture out exactly: " + map.fault());
    }
    std::vector<PiecePosition> positions;
    for (int k = 0; k < rows * cols; ++k) {
        const PixelBox& box = map.box(k);
        Image piece(box.width(), box.height());
        for (int y = box.top; y <= box.bottom; ++y) {
            for (int x = box.left; x <= box.right; ++x) {
                if (map.owner(x, y) == k) {
                    std::copy_n(picture.pixel(x, y), 4, piece.pixel(x - box.left, y - box.top));
                }
            }
        }
        PieceRim::bake(piece.data(), map, k, picture.width(), picture.height());
        tools::common::writePng(base + "_" + std::to_string(k + 1) + ".png", piece);
        positions.push_back({box.left, box.top});
    }
    tools::common::writePng(base + ".png", BoardPainter::paint(picture, jigsaw));
    // The whole picture as the pieces show it, which the game cuts again when a grown-up asks
    // for fewer or more pieces.
    tools::common::writePng(base + "_picture.png", picture);
    LayoutWriter::write(base + "-ipad-normal.xml", positions, puzzle, paint, background);
}

}  // namespace

int main(int argc, char** argv) {
    return tools::common::runTool("jigsaw", [&] { cut(argc, argv); });
}
