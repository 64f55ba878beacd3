// Every theme's own content, once its folder has landed: each file the game needs is built and
// decodes, each sheet has the frames the scene plays, the pieces placed at their layout
// positions give back the cut picture (exactly, away from the pieces' rims), the colouring
// picture is clean line art with closed areas, and every piece fits on 4:3, 16:10, 16:9 and
// 18:9 windows at the board's scale.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tests/assets/AssetTable.h"
#include "tests/assets/ThemeRows.h"
#include "tests/tools/puzzles/GameDecoder.h"
#include "tests/tools/puzzles/ImageDiff.h"
#include "tests/tools/puzzles/PuzzleOutput.h"
#include "tools/scenesheet/SheetFrame.h"

namespace tests::assets {

// Names the theme in failure messages instead of dumping its bytes.
void PrintTo(const Theme& theme, std::ostream* out) {
    *out << theme.key;
}

namespace {

using tools::common::Image;
using tools::puzzles::testing::decodeAsTheGameDoes;
using tools::puzzles::testing::PuzzleOutput;

// Puts the theme's number straight in front of the suffix: index 3 with "_dc.png" gives
// "3_dc.png".
std::string prefixed(const Theme& theme, const char* suffix) {
    return std::to_string(theme.index) + suffix;
}

// Runs the tests below once for every theme that allThemes() lists. The parameter is the theme
// itself, so a test takes its index and key from GetParam().
class ThemeContent : public ::testing::TestWithParam<Theme> {
  protected:
    // A skip raised in SetUp keeps GoogleTest from running the test body, so the bodies can take
    // it that the theme's folder is there. Such a theme shows up as skipped, not as failed.
    void SetUp() override {
        if (!themeHasLanded(GetParam()))
            GTEST_SKIP() << "theme " << GetParam().key << " has no assets/themes/" << GetParam().key
                         << "/puzzle.tsv yet";
    }
};

// The texture the plist names is read beside it, as the sprite-frame cache does.
void checkSheet(const AssetRow& row) {
    // An empty list would let the loop below pass without having looked at a single frame, so it
    // counts as a failure of its own.
    const std::vector<std::string> wanted = row.list("frames");
    EXPECT_FALSE(wanted.empty()) << "the row names no frames";
    // -1 means that no frame has been read yet. The first frame that can be read sets the size the
    // later ones are held to, even if frames before it in the list failed.
    int firstWidth = -1, firstHeight = -1;
    for (const std::string& name : wanted) {
        // The try stands inside the loop so that one missing or broken frame is reported and the
        // names after it are still checked.
        try {
            const Image frame = tools::scenesheet::readSheetFrame(assetPath(row.name), name);
            if (firstWidth < 0) firstWidth = frame.width(), firstHeight = frame.height();
            EXPECT_TRUE(frame.width() == firstWidth && frame.height() == firstHeight)
                << name << " is " << frame.width() << "x" << frame.height() << ", the first frame "
                << firstWidth << "x" << firstHeight << ": the animation would jump";
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

void checkPicture(const AssetRow& row) {
    const Image image = decodeAsTheGameDoes(assetPath(row.name));
    // Each side may be exactly 4096 pixels long; 4097 fails, even when the other side is short.
    EXPECT_TRUE(image.width() <= 4096 && image.height() <= 4096)
        << image.width() << "x" << image.height();
    // Counted first and expected once after the loops, so a bad picture gives one failure with its
    // number of pixels and not thousands of them.
    int dirty = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Four bytes a pixel, alpha last. (12, 0, 0, 0) counts as dirty; (0, 0, 0, 0) does
            // not, and neither does (12, 0, 0, 1), which is faintly visible.
            const std::uint8_t* p = image.pixel(x, y);
            if (p[3] == 0 && (p[0] || p[1] || p[2])) ++dirty;
        }
    EXPECT_EQ(dirty, 0) << "transparent pixels must be stored as (0, 0, 0, 0)";
}

// Needs the mixer to be open already, because SDL_mixer converts a sound to the opened device's
// format while loading it. Music rows come through here too, so they are decoded whole, as a
// chunk.
void checkSound(const AssetRow& row) {
    Mix_Chunk* chunk = Mix_LoadWAV(assetPath(row.name).c_str());
    // Leaves this function at once on failure, since the lines below read and free the chunk.
    ASSERT_TRUE(chunk) << "does not decode: " << Mix_GetError();
    EXPECT_GT(chunk->alen, 0u) << "empty";
    Mix_FreeChunk(chunk);
}

// Opens the audio before the rows are walked and closes it after, because checkSound depends on
// it. Rows of a kind not named in the callback get no decoding check here.
TEST_P(ThemeContent, EveryFileIsBuiltAndDecodes) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    std::vector<std::string> unexpanded;
    const std::vector<AssetRow> rows = themeRows(GetParam(), unexpanded);
    EXPECT_TRUE(unexpanded.empty()) << joinNames(unexpanded);
    checkEveryBuiltRow(rows, [](const AssetRow& row) {
        // Decoding reports a bad file by throwing. Caught here, it becomes a failure of this row
        // and does not leave the callback, so the audio is still closed at the end.
        try {
            if (row.kind == "picture") checkPicture(row);
            if (row.kind == "sheet") checkSheet(row);
            if (row.kind == "sound" || row.kind == "music") checkSound(row);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    });
    // The mixer uses SDL's audio subsystem, so it is closed first. By now checkSound has freed the
    // chunks it loaded.
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The cutter drops the colour of invisible pixels, so the comparison does too.
Image withClearPixelsZeroed(Image picture) {
    // The picture came in by value, so the caller's own image stays as it was. (200, 10, 10, 0)
    // becomes four zeros, while a pixel with alpha 1 keeps its colour.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y)[3] == 0) std::fill_n(picture.pixel(x, y), 4, 0);
    return picture;
}

TEST_P(ThemeContent, PiecesAtTheirLayoutPositionsRebuildThePictureUnderTheirRims) {
    const Theme& theme = GetParam();
    // The uncut picture lies in the build's work folder, while the pieces and the layout are read
    // from the folder of built assets. The theme's index ties the two together.
    const std::string picturePath = std::string(QUINTARO_ASSET_WORK_DIR) + "/puzzles/" +
                                    std::to_string(theme.index) + "/picture.png";
    try {
        const PuzzleOutput puzzle = PuzzleOutput::read(QUINTARO_ASSET_DIR, theme.index);
        const Image picture = withClearPixelsZeroed(decodeAsTheGameDoes(picturePath));
        EXPECT_GE(puzzle.positions.size(), 2u);
        EXPECT_EQ(puzzle.finalPosition, (tools::puzzles::testing::LayoutPoint{0, 0}));
        EXPECT_EQ(puzzle.board.width(), picture.width());
        EXPECT_EQ(puzzle.board.height(), picture.height());
        // Handed to reassemble along with the size; it must still be empty afterwards, or the
        // rebuilt picture is not worth comparing.
        std::string fault;
        const Image rebuilt = puzzle.reassemble(picture.width(), picture.height(), fault);
        EXPECT_EQ(fault, "");
        // Owners tells which piece each pixel belongs to, which is how the comparison knows where
        // the rims run. An empty text means that no difference was found away from them.
        EXPECT_EQ(tools::puzzles::testing::firstDifferenceBesideTheRim(
                      picture, rebuilt, puzzle.owners(picture.width(), picture.height())),
                  "");
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
}

// The areas a child can fill: 4-connected runs of clear pixels, so a one-pixel diagonal line
// still parts two of them. Returns each area's size; `label` gets the area of every pixel.
std::vector<int> clearAreas(const Image& lines, std::vector<int>& label) {
    const int w = lines.width(), h = lines.height();
    // -1 stands for "in no area". Clear pixels lose it during the scan, so the ones that still
    // have it at the end are the line pixels.
    label.assign(static_cast<std::size_t>(w) * h, -1);
    std::vector<int> sizes, stack;
    // Goes row by row, so areas are numbered from 0 in the order in which their first pixel turns
    // up.
    for (int start = 0; start < w * h; ++start) {
        if (label[start] != -1 || lines.pixel(start % w, start / w)[3] != 0) continue;
        const int area = static_cast<int>(sizes.size());
        sizes.push_back(0);
        // A pixel is labelled when it is pushed, not when it is popped. Otherwise two neighbours
        // could both push it and it would be counted twice.
        label[start] = area;
        stack.push_back(start);
        // A stack of its own instead of recursion, as a large background would nest one call for
        // each pixel.
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            ++sizes[area];
            const int x = at % w, y = at / w;
            // Only side neighbours count. In a 3x3 picture with a line through (0, 0), (1, 1) and
            // (2, 2), this gives two areas of three pixels each; with diagonal steps they would
            // run together.
            for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
                // Must come before the index is worked out: x = -1 in one row would otherwise land
                // on the last pixel of the row above.
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                const int next = ny * w + nx;
                if (label[next] != -1 || lines.pixel(nx, ny)[3] != 0) continue;
                label[next] = area;
                stack.push_back(next);
            }
        }
    }
    return sizes;
}

TEST_P(ThemeContent, ColouringPictureIsClosedLineArt) {
    const std::string name = prefixed(GetParam(), "_dc.png");
    ASSERT_TRUE(assetExists(name)) << name << " not built";
    const Image lines = decodeAsTheGameDoes(assetPath(name));
    int stray = 0, red = 0;
    for (int y = 0; y < lines.height(); ++y)
        for (int x = 0; x < lines.width(); ++x) {
            const std::uint8_t* p = lines.pixel(x, y);
            // (10, 10, 10, 255) is still line, (11, 0, 0, 255) is stray. So is (0, 0, 0, 128):
            // softened line edges are not accepted.
            const bool inkLine = p[3] == 255 && p[0] <= 10 && p[1] <= 10 && p[2] <= 10;
            if (!inkLine && p[3] != 0) ++stray;
            // Looks at the colour alone, so a red pixel counts even when it is fully transparent
            // and therefore not stray.
            if (p[0] == 255 && p[1] == 0 && p[2] == 0) ++red;
        }
    EXPECT_EQ(stray, 0) << "pixels neither near-black opaque line nor fully transparent";
    EXPECT_EQ(red, 0) << "pixels of (255, 0, 0), which the fill takes as already painted";

    std::vector<int> label;
    const std::vector<int> sizes = clearAreas(lines, label);
    const int w = lines.width(), h = lines.height();
    // Rows are stored from the top, so the bottom-left pixel is the first one of row h - 1.
    const int outer = label[static_cast<std::size_t>(h - 1) * w];
    // Stops the test here, because with -1 the next check would pass if both pixels lay on a line.
    ASSERT_NE(outer, -1) << "a line covers the bottom-left corner";
    EXPECT_EQ(label[static_cast<std::size_t>(h - 2) * w + 1], outer)
        << "the outer background does not reach pixel (1, 1) from the bottom left";
    // The outer background is one of the sizes, so three means the background and two more areas.
    // It also takes one of the 99 below.
    EXPECT_GE(sizes.size(), 3u) << "fewer than two closed areas to colour";
    EXPECT_LE(sizes.size(), 99u) << "the paint page tells at most 99 areas apart";
    // On a 1000x800 picture this is 2400 pixels. A smaller area just prints a note; an area of a
    // single pixel fails.
    const double smallArea = 0.003 * w * h;
    for (std::size_t area = 0; area < sizes.size(); ++area) {
        EXPECT_GT(sizes[area], 1) << "a one-pixel area";
        if (sizes[area] < smallArea)
            std::cout << "note: " << name << " area " << area << " is only " << sizes[area]
                      << " pixels, small for a finger\n";
    }
}

struct WindowShape {
    const char* shape;
    int width, height;
};

TEST_P(ThemeContent, EveryPieceFitsOnEveryWindowShapeAtTheBoardsScale) {
    // Declared outside the try because the window loop needs it. FAIL ends the test, so the loop
    // does not run on a puzzle that could not be read.
    PuzzleOutput puzzle;
    try {
        puzzle = PuzzleOutput::read(QUINTARO_ASSET_DIR, GetParam().index);
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    const double bw = puzzle.board.width(), bh = puzzle.board.height();
    for (const WindowShape& window :
         {WindowShape{"4:3", 1024, 768}, WindowShape{"16:10", 1280, 800},
          WindowShape{"16:9", 1920, 1080}, WindowShape{"18:9", 2160, 1080}}) {
        SCOPED_TRACE(window.shape);
        const double W = window.width, H = window.height;
        // Divided as floats, then compared with the limits: 4:3 gives 1.33 and takes the first
        // element, 16:10 gives 1.6 and takes the second. 16:9 (1.78) and 18:9 (2.0) share the
        // third.
        const double r = static_cast<float>(W) / static_cast<float>(H);
        const char* element = r < 1.43 ? "scala_4_3" : r < 1.69 ? "scala_16_10" : "scala_16_9";
        // The leading "0" turns a missing, empty value into 0, which the next line reports, where
        // stod would throw on empty text. A real value is unchanged: "00.85" still reads as 0.85.
        const double scale = std::stod("0" + puzzle.values["puzzle/" + std::string(element)]);
        EXPECT_GT(scale, 0) << element << " missing: the board would not show";
        // Fits the board inside the window, then applies the layout's scale. A 1000x750 board in
        // 1920x1080 is narrower in shape than the window, so the height decides: 1080 / 750 =
        // 1.44. With a scale of 0.8, s is 1.152 and a piece 300 wide takes 345.6.
        const double s = (bw / bh > W / H ? W / bw : H / bh) * scale;
        for (std::size_t k = 0; k < puzzle.pieces.size(); ++k) {
            const double pw = puzzle.pieces[k].width() * s, ph = puzzle.pieces[k].height() * s;
            EXPECT_TRUE(pw < W && ph < H) << "piece " << k + 1 << " is " << pw << "x" << ph;
        }
    }
}

// The theme's key becomes the end of the test's name. GoogleTest needs these names to be unique
// and without spaces or dashes, so a new key must keep to that.
INSTANTIATE_TEST_SUITE_P(Themes, ThemeContent, ::testing::ValuesIn(allThemes()),
                         [](const ::testing::TestParamInfo<Theme>& info) {
                             return std::string(info.param.key);
                         });

}  // namespace
}  // namespace tests::assets
