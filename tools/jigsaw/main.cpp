// jigsaw: cuts a puzzle picture into classic tab-and-blank pieces. Writes, into the output
// folder, the board N.png, the pieces N_1.png .. N_k.png (row by row from the top-left, each
// the size of its piece with knobs, transparent around it) and the layout file
// N-ipad-normal.xml that tells the game where each piece belongs.
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/jigsaw/ArgList.h"
#include "tools/jigsaw/BoardPainter.h"
#include "tools/jigsaw/JigsawCut.h"
#include "tools/jigsaw/LayoutWriter.h"
#include "tools/jigsaw/PieceMap.h"
#include "tools/jigsaw/RgbaImage.h"

using namespace tools::jigsaw;

namespace {

constexpr const char* kUsage =
    "usage: jigsaw --picture IN.png --rows R --cols C --seed S --index N --out DIR\n"
    "              [--puzzle-scales 0.8,0.8,0.75] [--paint-scales 0.9,0.9,0.85]\n"
    "              [--puzzle-offset -4] [--paint-offset 0] [--bg 1]\n"
    "Scales are for 4:3, 16:10 and 16:9 screens; offsets in percent of the screen height.\n";

// Below this a piece's knobs would be a few pixels across.
constexpr int kSmallestPiece = 16;

int fail(const std::string& message) {
    std::fprintf(stderr, "jigsaw: %s\n", message.c_str());
    return 1;
}

std::array<double, 3> three(const std::vector<double>& values) {
    return {values[0], values[1], values[2]};
}

}  // namespace

int main(int argc, char** argv) {
    ArgList args(argc, argv,
                 {"picture", "rows", "cols", "seed", "index", "out", "puzzle-scales",
                  "paint-scales", "puzzle-offset", "paint-offset", "bg"});
    for (const char* name : {"picture", "rows", "cols", "seed", "index", "out"}) {
        args.require(name);
    }
    std::string picturePath = args.text("picture");
    int rows = args.integer("rows", 0);
    int cols = args.integer("cols", 0);
    auto seed = static_cast<uint32_t>(args.integer("seed", 0));
    int index = args.integer("index", 0);
    std::string outDir = args.text("out");
    PageFit puzzle{three(args.numbers("puzzle-scales", {0.80, 0.80, 0.75})),
                   args.number("puzzle-offset", -4)};
    PageFit paint{three(args.numbers("paint-scales", {0.90, 0.90, 0.85})),
                  args.number("paint-offset", 0)};
    int background = args.integer("bg", 1);
    if (!args.error().empty()) {
        std::fputs(kUsage, stderr);
        return fail(args.error());
    }
    if (rows < 1 || cols < 1) {
        return fail("--rows and --cols must be at least 1");
    }

    std::optional<RgbaImage> picture = RgbaImage::load(picturePath);
    if (!picture) {
        return fail("cannot read the picture " + picturePath);
    }
    if (picture->width() / cols < kSmallestPiece || picture->height() / rows < kSmallestPiece) {
        return fail("pieces would be smaller than " + std::to_string(kSmallestPiece) + " pixels");
    }
    // Invisible pixels carry no colour worth keeping; the game's tests for transparency want
    // all four channels at zero.
    for (int y = 0; y < picture->height(); ++y) {
        for (int x = 0; x < picture->width(); ++x) {
            if (picture->at(x, y).a == 0) {
                picture->at(x, y) = {};
            }
        }
    }

    JigsawCut cut(picture->width(), picture->height(), rows, cols, seed);
    PieceMap map(picture->width(), picture->height(), cut.pieces());
    if (!map.fault().empty()) {
        return fail("the cut does not share the picture out exactly: " + map.fault());
    }

    std::string base = outDir + "/" + std::to_string(index);
    std::vector<PiecePosition> positions;
    for (int k = 0; k < rows * cols; ++k) {
        const PixelBox& box = map.box(k);
        RgbaImage piece(box.width(), box.height());
        for (int y = box.top; y <= box.bottom; ++y) {
            for (int x = box.left; x <= box.right; ++x) {
                if (map.owner(x, y) == k) {
                    piece.at(x - box.left, y - box.top) = picture->at(x, y);
                }
            }
        }
        std::string path = base + "_" + std::to_string(k + 1) + ".png";
        if (!piece.save(path)) {
            return fail("cannot write " + path);
        }
        positions.push_back({box.left, box.top});
    }
    if (!BoardPainter::paint(*picture, cut).save(base + ".png")) {
        return fail("cannot write " + base + ".png");
    }
    if (!LayoutWriter::write(base + "-ipad-normal.xml", positions, puzzle, paint, background)) {
        return fail("cannot write " + base + "-ipad-normal.xml");
    }
    return 0;
}
