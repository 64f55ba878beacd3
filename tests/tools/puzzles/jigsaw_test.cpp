// The jigsaw cutter: putting every piece back at its layout position rebuilds the picture
// exactly in shape and, away from each piece's rim, in colour, the cut depends on the seed alone,
// and the layout file says what the puzzle and paint pages need.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"
#include "tests/tools/puzzles/ImageDiff.h"
#include "tests/tools/puzzles/PuzzleOutput.h"
#include "tools/common/PngFile.h"

namespace tools::puzzles::testing {
namespace {

using ::tests::ToolRun;

using common::Image;

// Busy colours so that a piece put back one pixel off shows; a transparent corner and a band
// of partial alpha so that pixels the game sees through survive the cut too.
Image makePicture(int width, int height) {
    Image picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            // Leaves a quarter disc in the top left corner untouched, with a radius of a fifth of
            // the width: at 640 wide the limit is 409600 / 25 = 16384, which is 128 squared.
            if (x * x + y * y < (width * width) / 25) {
                continue;
            }
            // The casts wrap modulo 256, so the colours keep changing across the picture: x = 40,
            // y = 0 gives 280, stored as 24.
            p[0] = static_cast<std::uint8_t>(x * 7 + y * 3);
            p[1] = static_cast<std::uint8_t>(x * y);
            p[2] = static_cast<std::uint8_t>(255 - x - 2 * y);
            // The band is the eight rows below the middle. At height 480 these are rows 241 to
            // 248: row 241 gets 20 * 7 = 140, row 242 gets 160, row 243 gets 0 and row 244 starts
            // again at 20.
            p[3] = y > height / 2 && y < height / 2 + 9 ? static_cast<std::uint8_t>(20 * (y % 9))
                                                        : 255;
            // A band row can come out fully transparent. Its colours must be zero, because
            // reassemble skips such pixels and leaves zeros on the canvas, and away from cuts the
            // comparison looks at colour even where alpha is 0.
            if (p[3] == 0) {
                p[0] = p[1] = p[2] = 0;
            }
        }
    }
    return picture;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so callers must rule that out before they compare two results.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Holds a source picture both in memory and as picture.png in its own folder, so one test can cut
// it several times and compare the pieces with the exact pixels they came from. The folder is
// declared before the picture and is ready when the constructor writes the file.
class Cutter {
  public:
    explicit Cutter(int width, int height) : picture(makePicture(width, height)) {
        common::writePng(dir.file("picture.png"), picture);
    }

    // Runs the tool with index 3 each time, which is why the tests look for files starting with
    // "3". The output folder is made first, and extra options go after the fixed ones.
    ToolRun cut(const std::string& out, int rows, int cols, int seed,
                std::vector<std::string> extra = {}) {
        std::filesystem::create_directories(out);
        std::vector<std::string> args = {"--picture", dir.file("picture.png"),
                                         "--rows",    std::to_string(rows),
                                         "--cols",    std::to_string(cols),
                                         "--seed",    std::to_string(seed),
                                         "--index",   "3",
                                         "--out",     out};
        args.insert(args.end(), extra.begin(), extra.end());
        return ToolRun::run(JIGSAW_TOOL, args);
    }

    ::tests::TempFolder dir;
    Image picture;
};

struct GridCase {
    int width, height, rows, cols;
};

class RoundTripTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(RoundTripTest, PiecesPutBackRebuildThePictureUnderTheirRims) {
    const GridCase& grid = GetParam();
    Cutter cutter(grid.width, grid.height);
    std::string out = cutter.dir.file("out");
    ToolRun run = cutter.cut(out, grid.rows, grid.cols, 12345);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    PuzzleOutput puzzle = PuzzleOutput::read(out, 3);
    ASSERT_EQ(puzzle.positions.size(), static_cast<size_t>(grid.rows * grid.cols));
    EXPECT_EQ(puzzle.finalPosition, (LayoutPoint{0, 0}));
    // PuzzleOutput::read opens only as many pieces as there are positions, so a surplus file would
    // go unnoticed without this check: a 2 by 3 grid must have no 3_7.png.
    EXPECT_FALSE(
        std::filesystem::exists(out + "/3_" + std::to_string(grid.rows * grid.cols + 1) + ".png"));
    std::string fault;
    Image rebuilt = puzzle.reassemble(grid.width, grid.height, fault);
    // Stops on an overlap or a stray piece, since the canvas is then only partly drawn and the
    // owner map is ambiguous.
    ASSERT_EQ(fault, "");
    EXPECT_EQ(firstDifferenceBesideTheRim(cutter.picture, rebuilt,
                                          puzzle.owners(grid.width, grid.height)),
              "");

    // The board shows the whole picture, so the game's tap test sees it where the picture is.
    ASSERT_EQ(puzzle.board.width(), grid.width);
    // Both sizes are asserted before the loop, which reads board and picture at the same
    // coordinates. Only alpha is compared there, not colour.
    ASSERT_EQ(puzzle.board.height(), grid.height);
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            ASSERT_EQ(puzzle.board.pixel(x, y)[3], cutter.picture.pixel(x, y)[3]) << x << "," << y;
        }
    }
}

TEST_P(RoundTripTest, PiecesHaveKnobsAndCleanTransparentPixels) {
    const GridCase& grid = GetParam();
    Cutter cutter(grid.width, grid.height);
    std::string out = cutter.dir.file("out");
    ASSERT_EQ(cutter.cut(out, grid.rows, grid.cols, 99).exitCode, 0);
    PuzzleOutput puzzle = PuzzleOutput::read(out, 3);

    // One piece that is over 15 % larger than its grid cell is enough. For 640 pixels in 3 columns
    // the cell is 213 and the limit about 245, while a single knob of a quarter cell gives roughly
    // 266.
    bool anyKnob = false;
    for (const Image& piece : puzzle.pieces) {
        // A knob reaches a quarter of a piece into its neighbour.
        anyKnob = anyKnob || piece.width() > grid.width / grid.cols * 1.15 ||
                  piece.height() > grid.height / grid.rows * 1.15;
        for (int y = 0; y < piece.height(); ++y) {
            for (int x = 0; x < piece.width(); ++x) {
                const std::uint8_t* p = piece.pixel(x, y);
                ASSERT_TRUE(p[3] != 0 || (p[0] == 0 && p[1] == 0 && p[2] == 0)) << x << "," << y;
            }
        }
    }
    // A single piece has no neighbour to reach into, so the 1 by 1 grid must show no knob; all
    // other grids must show one.
    EXPECT_EQ(anyKnob, grid.rows * grid.cols > 1);
}

// Most of these sizes do not divide evenly, which tests how leftover pixels are shared out: 301 in
// 2 columns and 217 in 3 rows each leave one over. The 1 by 1 grid covers a picture without inner
// cuts.
INSTANTIATE_TEST_SUITE_P(Grids, RoundTripTest,
                         ::testing::Values(GridCase{640, 480, 2, 3}, GridCase{301, 217, 3, 2},
                                           GridCase{257, 193, 4, 4}, GridCase{120, 90, 1, 1},
                                           GridCase{1024, 768, 3, 4}),
                         [](const ::testing::TestParamInfo<GridCase>& info) {
                             const GridCase& g = info.param;
                             // Builds names such as 640x480_in_2x3. Test names must be unique and
                             // may hold only letters, digits and underscores, so a grid listed
                             // twice would clash.
                             return std::to_string(g.width) + "x" + std::to_string(g.height) +
                                    "_in_" + std::to_string(g.rows) + "x" + std::to_string(g.cols);
                         });

TEST(JigsawSeedTest, TheSameSeedCutsTheSameAndAnotherSeedCutsOtherwise) {
    Cutter cutter(400, 300);
    for (const char* name : {"a", "b", "c"}) {
        // Folders a and b share seed 7, and c gets 8.
        ASSERT_EQ(cutter.cut(cutter.dir.file(name), 2, 3, name[0] == 'c' ? 8 : 7).exitCode, 0);
    }
    std::vector<std::string> files = {"3.png", "3-ipad-normal.xml"};
    // Six is the 2 by 3 grid cut above; change both together.
    for (int k = 1; k <= 6; ++k) {
        files.push_back("3_" + std::to_string(k) + ".png");
    }
    bool anyDifferent = false;
    for (const std::string& file : files) {
        std::string a = fileBytes(cutter.dir.file("a/" + file));
        // Without this, a file missing from both folders would compare as equal.
        ASSERT_FALSE(a.empty()) << file;
        EXPECT_EQ(a, fileBytes(cutter.dir.file("b/" + file))) << file;
        // Gathered over all files, since a single file may be the same under both seeds.
        anyDifferent = anyDifferent || a != fileBytes(cutter.dir.file("c/" + file));
    }
    EXPECT_TRUE(anyDifferent);
    PuzzleOutput a = PuzzleOutput::read(cutter.dir.file("a"), 3);
    PuzzleOutput c = PuzzleOutput::read(cutter.dir.file("c"), 3);
    EXPECT_NE(a.positions, c.positions) << "another seed must move the knobs";
}

TEST(JigsawLayoutTest, ScalesOffsetsAndBackgroundReachTheLayoutFile) {
    Cutter cutter(200, 160);
    std::string out = cutter.dir.file("out");
    // All values differ within their list, so two scales written in the wrong order would show.
    // The three scales are given in the order 4:3, 16:10, 16:9.
    ToolRun run = cutter.cut(out, 2, 2, 1,
                             {"--puzzle-scales", "0.7,0.75,0.65", "--paint-scales", "0.95,0.9,0.8",
                              "--puzzle-offset", "-7.5", "--paint-offset", "3", "--bg", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    PuzzleOutput puzzle = PuzzleOutput::read(out, 3);
    std::map<std::string, std::string> expected = {{"puzzle/scala_4_3", "0.7"},
                                                   {"puzzle/scala_16_10", "0.75"},
                                                   {"puzzle/scala_16_9", "0.65"},
                                                   {"puzzle/offsetY", "-7.5"},
                                                   {"puzzle/bg", "2"},
                                                   {"paint/scala_4_3", "0.95"},
                                                   {"paint/scala_16_10", "0.9"},
                                                   {"paint/scala_16_9", "0.8"},
                                                   {"paint/offsetY", "3"}};
    // Comparing the whole map also catches an element that should not be there, and since values
    // are text, "0.70" would not pass for "0.7".
    EXPECT_EQ(puzzle.values, expected);
}

TEST(JigsawLayoutTest, DefaultScalesLeaveRoomForThePageButtons) {
    Cutter cutter(200, 160);
    std::string out = cutter.dir.file("out");
    ASSERT_EQ(cutter.cut(out, 2, 2, 1).exitCode, 0);
    PuzzleOutput puzzle = PuzzleOutput::read(out, 3);
    // A missing element reads as an empty string through the map's operator[], and so fails the
    // comparison.
    EXPECT_EQ(puzzle.values["puzzle/scala_4_3"], "0.8");
    EXPECT_EQ(puzzle.values["puzzle/scala_16_9"], "0.75");
    EXPECT_EQ(puzzle.values["paint/scala_16_10"], "0.9");
    EXPECT_EQ(puzzle.values["paint/scala_16_9"], "0.85");
    EXPECT_EQ(puzzle.values["puzzle/bg"], "1");
}

struct BadRun {
    const char* what;
    std::vector<std::string> args;
};

// Each case is a full command line in which PICTURE and OUT stand for paths known only once the
// test has its folder.
class JigsawRefusalTest : public ::testing::TestWithParam<BadRun> {};

TEST_P(JigsawRefusalTest, FailsWithAMessageAndWritesNoLayout) {
    Cutter cutter(200, 160);
    std::string out = cutter.dir.file("out");
    // The folder exists before the run, so a missing layout cannot be put down to a missing
    // folder.
    std::filesystem::create_directories(out);
    std::vector<std::string> args = GetParam().args;
    for (std::string& arg : args) {
        // Only an argument equal to the whole word is replaced.
        if (arg == "PICTURE") {
            arg = cutter.dir.file("picture.png");
        } else if (arg == "OUT") {
            arg = out;
        }
    }
    ToolRun run = ToolRun::run(JIGSAW_TOOL, args);
    EXPECT_NE(run.exitCode, 0);
    // The prefix shows that the tool itself refused the input; a crash would also give a non-zero
    // exit code.
    EXPECT_NE(run.output.find("jigsaw: error"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(out + "/3-ipad-normal.xml"));
}

// Every case spoils one thing and keeps the other options usable. For the small pieces, 200 by 160
// pixels cut 20 by 20 leaves cells of just 10 by 8.
INSTANTIATE_TEST_SUITE_P(
    Runs, JigsawRefusalTest,
    ::testing::Values(BadRun{"missing picture",
                             {"--picture", "OUT/none.png", "--rows", "2", "--cols", "2", "--seed",
                              "1", "--index", "3", "--out", "OUT"}},
                      BadRun{"no rows",
                             {"--picture", "PICTURE", "--rows", "0", "--cols", "2", "--seed", "1",
                              "--index", "3", "--out", "OUT"}},
                      BadRun{"pieces too small",
                             {"--picture", "PICTURE", "--rows", "20", "--cols", "20", "--seed", "1",
                              "--index", "3", "--out", "OUT"}},
                      BadRun{"two scales instead of three",
                             {"--picture", "PICTURE", "--rows", "2", "--cols", "2", "--seed", "1",
                              "--index", "3", "--out", "OUT", "--puzzle-scales", "0.8,0.8"}},
                      BadRun{"seed missing",
                             {"--picture", "PICTURE", "--rows", "2", "--cols", "2", "--index", "3",
                              "--out", "OUT"}}));

}  // namespace
}  // namespace tools::puzzles::testing
