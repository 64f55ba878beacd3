// The outline maker: what it writes is only opaque near-black lines and fully transparent
// pixels, it counts the closed areas the way the paint page's fill sees them, bridges small
// gaps, and fails the build for a drawing whose shapes leak into the outer background.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>

#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"
#include "tests/tools/puzzles/GameDecoder.h"
#include "tools/common/PngFile.h"

namespace tools::puzzles::testing {
namespace {

using ::tests::ToolRun;

using common::Image;
using Colour = std::array<std::uint8_t, 4>;

// Draws small pictures in memory, runs the outline tool on them and checks its exit code, its
// printed text and the picture it wrote. The tests start from splitSquare(), mostly change it with
// fill(), and hand it to outline(), which does the file handling and returns the run and the
// decoded result together. The parameterised suite takes drawings that must succeed with a known
// count of areas; the single tests cover closing, failures, warnings and the options that move
// their limits.
constexpr Colour kBlack = {0, 0, 0, 255};
constexpr Colour kWhite = {255, 255, 255, 255};

// Both corners are included, so (150, 50) to (152, 51) sets 3 x 2 pixels. All four channels are
// overwritten without blending, which lets the colour {} erase ink back to transparent.
// Coordinates are not checked and must lie inside the image.
void fill(Image& image, int left, int top, int right, int bottom, Colour colour) {
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            std::copy(colour.begin(), colour.end(), image.pixel(x, y));
        }
    }
}

// A 200 x 160 drawing: a frame 3 pixels thick from (5, 5) to (194, 154), split by a full
// height divider at x = 150 and, right of it, a half divider at y = 80: three closed areas, the
// left one two thirds of the picture.
Image splitSquare(Colour ink, Colour background) {
    Image image(200, 160);
    // The background goes first because each later fill replaces what is under it.
    fill(image, 0, 0, 199, 159, background);
    fill(image, 5, 5, 194, 7, ink);
    fill(image, 5, 152, 194, 154, ink);
    fill(image, 5, 5, 7, 154, ink);
    fill(image, 192, 5, 194, 154, ink);
    fill(image, 150, 5, 152, 154, ink);
    // Starts in the divider's columns and ends in the frame's, so the bar joins both and leaves no
    // gap between the two right-hand areas.
    fill(image, 150, 80, 194, 82, ink);
    return image;
}

struct Outlined {
    ToolRun run;
    Image picture;  // empty when the tool wrote nothing
};

// A failing exit code is passed on rather than checked here, so the same helper serves the tests
// that expect failure. The extra options follow the input and output paths.
Outlined outline(const Image& lines, std::vector<std::string> extra = {}) {
    ::tests::TempFolder dir;
    common::writePng(dir.file("lines.png"), lines);
    std::vector<std::string> args = {"--lines", dir.file("lines.png"), "--out", dir.file("dc.png")};
    args.insert(args.end(), extra.begin(), extra.end());
    Outlined result{ToolRun::run(OUTLINE_TOOL, args), {}};
    // A refused drawing leaves no file; the picture then stays default-constructed and empty() is
    // true.
    if (std::filesystem::exists(dir.file("dc.png"))) {
        result.picture = decodeAsTheGameDoes(dir.file("dc.png"));
    }
    return result;
}

// The leading colon and space pin the whole number: looking for 3 regions does not match a report
// of 13.
std::string regionsLine(int closed) {
    return ": " + std::to_string(closed) + " closed regions";
}

struct DrawingCase {
    const char* what;
    // Called from the test body, so a picture is built only when its case runs.
    std::function<Image()> draw;
    std::vector<std::string> options;
    int closedRegions;
};

class OutlineRegionTest : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(OutlineRegionTest, CountsTheClosedAreasAndWritesOnlyOpaqueLinesAndClearPixels) {
    Image lines = GetParam().draw();
    Outlined result = outline(lines, GetParam().options);
    ASSERT_EQ(result.run.exitCode, 0) << result.run.output;
    EXPECT_NE(result.run.output.find(regionsLine(GetParam().closedRegions)), std::string::npos)
        << result.run.output;
    // Sizes must match before the loop, since pixel() does no bounds check and both pictures are
    // read at the same coordinates.
    ASSERT_EQ(result.picture.width(), lines.width());
    ASSERT_EQ(result.picture.height(), lines.height());
    for (int y = 0; y < lines.height(); ++y) {
        for (int x = 0; x < lines.width(); ++x) {
            const std::uint8_t* p = result.picture.pixel(x, y);
            bool outlinePixel = p[3] == 255 && p[0] <= 10 && p[1] <= 10 && p[2] <= 10;
            // Transparent pixels must have zero colour as well as zero alpha.
            bool clear = p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0;
            ASSERT_TRUE(outlinePixel || clear) << x << "," << y;
            ASSERT_FALSE(p[0] == 255 && p[1] == 0 && p[2] == 0) << x << "," << y;
            // Every clearly inked pixel of the layer stays a line.
            const std::uint8_t* in = lines.pixel(x, y);
            // Dark blue (30, 30, 90) counts as ink here, while white and the faint rims with alpha
            // 60 and 90 do not. The check runs one way only: lines may also appear where the input
            // had none, as when a gap is closed.
            if (in[3] == 255 && in[0] < 100 && in[1] < 100 && in[2] < 100) {
                ASSERT_TRUE(outlinePixel) << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, OutlineRegionTest,
    ::testing::Values(
        DrawingCase{"black on transparent", [] { return splitSquare(kBlack, {}); }, {}, 3},
        DrawingCase{"dark blue on white",
                    [] {
                        return splitSquare({30, 30, 90, 255}, kWhite);
                    },
                    {},
                    3},
        DrawingCase{"soft antialiased rims",
                    [] {
                        Image image = splitSquare(kBlack, {});
                        // A faint rim outside the frame's left side and inside the divider gap
                        // must neither become line nor split an area.
                        fill(image, 4, 30, 4, 130, {0, 0, 0, 60});
                        fill(image, 153, 30, 153, 70, {0, 0, 0, 90});
                        return image;
                    },
                    {},
                    3},
        DrawingCase{"a small gap is closed",
                    [] {
                        Image image = splitSquare(kBlack, {});
                        fill(image, 150, 50, 152, 51, {});  // 2-pixel break in the divider
                        return image;
                    },
                    {},
                    3},
        DrawingCase{"without closing the gap joins two areas",
                    [] {
                        Image image = splitSquare(kBlack, {});
                        // With closing switched off, the left area and the upper right one meet
                        // through the break, so three areas become two.
                        fill(image, 150, 50, 152, 51, {});
                        return image;
                    },
                    {"--close", "0"},
                    2},
        DrawingCase{"a one-pixel diagonal separates areas as the fill sees them",
                    [] {
                        Image image = splitSquare(kBlack, {});
                        // Runs from (8, 60), beside the left border, to (99, 151), just above the
                        // bottom one, and cuts the left area in two. Its pixels touch only at
                        // their corners, so a count of 4 shows that areas do not join diagonally.
                        for (int i = 0; i <= 91; ++i) {
                            std::copy(kBlack.begin(), kBlack.end(), image.pixel(8 + i, 60 + i));
                        }
                        return image;
                    },
                    {"--close", "0"},
                    4}),
    [](const ::testing::TestParamInfo<DrawingCase>& info) {
        std::string name;
        for (const char* c = info.param.what; *c != 0; ++c) {
            // GoogleTest accepts only letters, digits and underscores in these names, so "a small
            // gap is closed" becomes a_small_gap_is_closed. The cast is needed because isalnum is
            // undefined for negative char values.
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

TEST(OutlineTest, ClosingFillsTheGapInTheWrittenLines) {
    Image lines = splitSquare(kBlack, {});
    fill(lines, 150, 50, 152, 51, {});
    Outlined result = outline(lines);
    ASSERT_EQ(result.run.exitCode, 0) << result.run.output;
    // Both pixels lie in the middle column of the erased break, so an opaque result can only come
    // from the closing step, here at its default setting.
    EXPECT_EQ(result.picture.pixel(151, 50)[3], 255);
    EXPECT_EQ(result.picture.pixel(151, 51)[3], 255);
}

TEST(OutlineTest, ALeakIntoTheOuterBackgroundFailsAndWritesNothing) {
    Image lines = splitSquare(kBlack, {});
    fill(lines, 5, 60, 7, 75, {});  // 16 pixels of the left border missing
    Outlined result = outline(lines);
    EXPECT_NE(result.run.exitCode, 0);
    // The left area now belongs to the outside, leaving the two on the right. The count is
    // expected in the output even though the run fails.
    EXPECT_NE(result.run.output.find(regionsLine(2)), std::string::npos) << result.run.output;
    EXPECT_NE(result.run.output.find("leaks"), std::string::npos) << result.run.output;
    EXPECT_TRUE(result.picture.empty());
}

TEST(OutlineTest, TheLeakLimitIsAdjustable) {
    Image lines = splitSquare(kBlack, {});
    fill(lines, 5, 60, 7, 75, {});
    // The margin, the leaking left area and the gap make 3500 + 20448 + 48 = 23996 of 32000
    // pixels, about 75 percent, which is under the limit of 90.
    EXPECT_EQ(outline(lines, {"--max-outer-percent", "90"}).run.exitCode, 0);
}

TEST(OutlineTest, ALineOnTheBottomLeftCornerFails) {
    Image lines = splitSquare(kBlack, {});
    // Covers the corner pixel (0, 159) and overlaps the frame's outer column at x = 5.
    fill(lines, 0, 150, 5, 159, kBlack);
    Outlined result = outline(lines);
    EXPECT_NE(result.run.exitCode, 0);
    EXPECT_NE(result.run.output.find("bottom-left"), std::string::npos) << result.run.output;
    EXPECT_TRUE(result.picture.empty());
}

TEST(OutlineTest, WarnsAboutAreasTooSmallToColour) {
    Image lines = splitSquare(kBlack, {});
    fill(lines, 40, 40, 48, 48, kBlack);
    fill(lines, 43, 43, 45, 45, {});  // a 3 x 3 hole: 9 of 32000 pixels
    Outlined result = outline(lines);
    ASSERT_EQ(result.run.exitCode, 0) << result.run.output;
    // The hole is the fourth area, so the default closing must not fill it.
    EXPECT_NE(result.run.output.find(regionsLine(4)), std::string::npos) << result.run.output;
    EXPECT_NE(result.run.output.find("warning: the region at 43,43 is 9 pixels"), std::string::npos)
        << result.run.output;
    // 9 of 32000 pixels is about 0.028 percent, above the lowered limit of 0.01, so the same
    // drawing passes without a warning.
    EXPECT_EQ(outline(lines, {"--min-region-percent", "0.01"}).run.output.find("warning"),
              std::string::npos);
}

}  // namespace
}  // namespace tools::puzzles::testing
