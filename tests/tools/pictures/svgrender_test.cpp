// svgrender as the build runs it: exact output sizes with the source stretched to them, straight
// alpha with clean transparent pixels, the antialiasing choices, JPEG output and bad sources.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"
#include "tests/tools/pictures/PictureFile.h"

namespace tests::tools::pictures {
namespace {

// Left half red, right half blue, both opaque: wherever the picture is stretched to, the pixel
// a quarter of the way across is red and three quarters across is blue.
constexpr const char* kHalves =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
         <rect width="5" height="10" fill="#ff0000"/>
         <rect x="5" width="5" height="10" fill="#0000ff"/>
       </svg>)";

// A circle on nothing, plus an orange square at half opacity.
constexpr const char* kCircle =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
         <circle cx="10" cy="10" r="7.3" fill="#20c040"/>
         <rect x="24" y="4" width="12" height="12" fill="#ff8000" fill-opacity="0.5"/>
       </svg>)";

struct SizeCase {
    int width;
    int height;
    const char* aa;
};

class SvgrenderSize : public testing::TestWithParam<SizeCase> {};

TEST_P(SvgrenderSize, FillsExactlyTheRequestedPixelsStretchingTheSource) {
    const SizeCase c = GetParam();
    ::tests::TempFolder dir;
    dir.write("halves.svg", kHalves);
    const std::string out = dir.file("out.png");
    const ::tests::ToolRun result = ::tests::ToolRun::run(
        SVGRENDER, {dir.file("halves.svg"), out, "--size",
                    std::to_string(c.width) + "x" + std::to_string(c.height), "--aa", c.aa});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const Rgba picture = load(out);
    ASSERT_EQ(picture.width, c.width);
    ASSERT_EQ(picture.height, c.height);
    // Top, middle and bottom rows; at height 1 all three are row 0.
    for (const int y : {0, c.height / 2, c.height - 1}) {
        // At width 33 the samples are x 8 and 33 - 1 - 8 = 24, well clear of the colour change
        // near 16.5, so no blended pixel is read. At width 2 they are 0 and 1, one pixel for each
        // half.
        const std::uint8_t* left = picture.at(c.width / 4, y);
        const std::uint8_t* right = picture.at(c.width - 1 - c.width / 4, y);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((std::array{left[0], left[1], left[2], left[3]}),
                  (std::array<std::uint8_t, 4>{255, 0, 0, 255}))
            << "row " << y;
        EXPECT_EQ((std::array{right[0], right[1], right[2], right[3]}),
                  (std::array<std::uint8_t, 4>{0, 0, 255, 255}))
            << "row " << y;
    }
}

// The source is square, so every size except 40x40 has to stretch it unevenly. Names come out like
// 64x8_gray, which keeps to the characters gtest allows.
INSTANTIATE_TEST_SUITE_P(Sizes, SvgrenderSize,
                         testing::Values(SizeCase{40, 40, "gray"}, SizeCase{64, 8, "gray"},
                                         SizeCase{9, 50, "none"}, SizeCase{33, 17, "best"},
                                         SizeCase{2, 1, "gray"}),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) + "_" + info.param.aa;
                         });

struct AaCase {
    const char* aa;
    // Whether this mode should leave partly covered pixels along the circle's edge.
    bool softEdges;
};

class SvgrenderAlpha : public testing::TestWithParam<AaCase> {};

TEST_P(SvgrenderAlpha, StoresStraightAlphaAndCleanTransparency) {
    ::tests::TempFolder dir;
    dir.write("circle.svg", kCircle);
    const std::string out = dir.file("out.png");
    // Twice the drawing's own 40x20, so the circle is centred on (20, 20) with radius 14.6 and the
    // square spans x 48 to 72 and y 8 to 32. The checks below rely on these places.
    const ::tests::ToolRun result = ::tests::ToolRun::run(
        SVGRENDER, {dir.file("circle.svg"), out, "--size", "80x40", "--aa", GetParam().aa});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const Rgba picture = load(out);
    ASSERT_EQ(picture.width, 80);

    std::set<int> circleAlphas;
    int transparent = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* p = picture.at(x, y);
            if (p[3] == 0) {
                ++transparent;
                // Colour stored under zero alpha can still show as a fringe when a straight-alpha
                // picture is filtered, so it has to be black.
                EXPECT_EQ(p[0] + p[1] + p[2], 0)
                    << "transparent pixel with colour at " << x << "," << y;
            }
            // The circle ends near x 34.6 and the square starts at 48, so this half collects the
            // circle's alphas without the square's 128.
            if (x < 40) {
                circleAlphas.insert(p[3]);
            }
        }
    }
    // Of 3200 pixels the circle covers about 670 and the square 576, which leaves roughly 1950
    // empty; 1000 is a loose lower bound.
    EXPECT_GT(transparent, 1000);
    // Hard edges leave only fully in and fully out; smooth ones have partial coverage.
    EXPECT_EQ(circleAlphas.size() > 2, GetParam().softEdges);

    // The half-opaque orange keeps its colour on disk; premultiplied bytes would read (128, 64, 0).
    const std::uint8_t* orange = picture.at(60, 20);
    // The tolerance leaves room for rounding through premultiplied form: green 128 at alpha 128
    // becomes 64, and 64 * 255 / 128 gives 127.5 on the way back.
    EXPECT_NEAR(orange[0], 255, 2);
    EXPECT_NEAR(orange[1], 128, 2);
    EXPECT_EQ(orange[2], 0);
    EXPECT_NEAR(orange[3], 128, 1);
}

INSTANTIATE_TEST_SUITE_P(Antialiasing, SvgrenderAlpha,
                         testing::Values(AaCase{"none", false}, AaCase{"gray", true},
                                         AaCase{"best", true}),
                         [](const testing::TestParamInfo<AaCase>& info) { return info.param.aa; });

TEST(Svgrender, WritesJpegFlattenedOnWhiteWithTheQualityAsked) {
    ::tests::TempFolder dir;
    dir.write("circle.svg", kCircle);
    // The same drawing at the same size in both rounds, so only the quality can account for the
    // difference in file size checked at the end.
    for (const char* quality : {"20", "95"}) {
        const ::tests::ToolRun result = ::tests::ToolRun::run(
            SVGRENDER, {dir.file("circle.svg"), dir.file(std::string("q") + quality + ".jpg"),
                        "--size", "160x80", "--quality", quality});
        ASSERT_EQ(result.exitCode, 0) << result.output;
    }
    const Rgba picture = load(dir.file("q95.jpg"));
    ASSERT_EQ(picture.width, 160);
    ASSERT_EQ(picture.height, 80);
    // At four times the drawing's size the circle is centred on (40, 40) with radius 29.2, so (2,
    // 2) is background and (40, 40) is deep inside the fill.
    const std::uint8_t* background = picture.at(2, 2);
    const std::uint8_t* circle = picture.at(40, 40);
    for (int c = 0; c < 3; ++c) {
        // JPEG has no alpha channel, so the empty area has to become a real colour. The bound is
        // 250 and not 255 because the compression is lossy.
        EXPECT_GE(background[c], 250) << "channel " << c;
    }
    EXPECT_NEAR(circle[0], 0x20, 8);
    EXPECT_NEAR(circle[1], 0xc0, 8);
    EXPECT_NEAR(circle[2], 0x40, 8);
    EXPECT_LT(std::filesystem::file_size(dir.file("q20.jpg")),
              std::filesystem::file_size(dir.file("q95.jpg")));
}

TEST(Svgrender, RefusesABadSourceClearlyAndWritesNothing) {
    ::tests::TempFolder dir;
    // One source breaks off inside a tag, the next is well-formed but has no width, height or
    // viewBox, and missing.svg is never written.
    dir.write("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    dir.write("sizeless.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>");
    for (const char* source : {"broken.svg", "sizeless.svg", "missing.svg"}) {
        const std::string out = dir.file("out.png");
        const ::tests::ToolRun result =
            ::tests::ToolRun::run(SVGRENDER, {dir.file(source), out, "--size", "10x10"});
        EXPECT_NE(result.exitCode, 0) << source;
        EXPECT_NE(result.output.find("svgrender: error:"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(source), std::string::npos) << result.output;
        // All three sources aim at the same output path, so a file left by one would also fail
        // those after it.
        EXPECT_FALSE(std::filesystem::exists(out)) << source;
    }
}

// A light disc in a dark outline 4 units wide, the way every character is drawn.
constexpr const char* kOutlinedDisc =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
         <g stroke="#2b2340" stroke-width="4"><circle cx="50" cy="50" r="40" fill="#ffd23f"/></g>
       </svg>)";

// The dark run met first along the middle row, from the left.
int outlineAcrossMiddle(const Rgba& picture) {
    const int y = picture.height / 2;
    int x = 0;
    // Skips the transparent margin, taking alpha 128 as the start of the disc. The width test
    // comes first, so an empty picture ends the loop at the row's end and gives a run of 0.
    while (x < picture.width && picture.at(x, y)[3] < 128)
        ++x;
    int run = 0;
    // Red tells outline from fill: the stroke has 0x2b, which is 43, and the fill 255, so 80 lies
    // between them. An edge pixel blended beyond 80 ends the run.
    for (; x < picture.width && picture.at(x, y)[3] >= 128 && picture.at(x, y)[0] < 80; ++x)
        ++run;
    return run;
}

TEST(Svgrender, DrawsOutlinesForTheHeightThePictureIsShownAt) {
    ::tests::TempFolder dir;
    dir.write("disc.svg", kOutlinedDisc);
    // Shown 40 px and 400 px tall on a 1280x800 window, the same 200 px picture keeps one
    // outline weight there: its strokes come out ten times as wide in the small one.
    const struct {
        // A share of the window's height: on 800 pixels, H/20 is 800 / 20 = 40 and 0.5H is 400,
        // which matches windowPixels.
        const char* shown;
        double windowPixels;
    } sizes[] = {{"H/20", 40}, {"0.5H", 400}};
    std::vector<double> onScreen;
    for (const auto& size : sizes) {
        // Only the first character goes into the name, giving discH.png and disc0.png; the slash
        // in H/20 would otherwise point into a subfolder.
        const std::string out = dir.file(std::string("disc") + size.shown[0] + ".png");
        const ::tests::ToolRun result = ::tests::ToolRun::run(
            SVGRENDER, {dir.file("disc.svg"), out, "--size", "200x200", "--shown", size.shown});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        // Scales the run from the 200 px picture to the window: 20 pixels shown at 40 px give 20 *
        // 40 / 200 = 4, and 2 pixels shown at 400 px give 4 as well.
        onScreen.push_back(outlineAcrossMiddle(load(out)) * size.windowPixels / 200);
    }
    // Within 1 of 4 allows runs of 15 to 25 pixels in the small case, but only a run of 2 in the
    // large one.
    EXPECT_NEAR(onScreen[0], 4.0, 1.0);
    EXPECT_NEAR(onScreen[1], 4.0, 1.0);
}

TEST(Svgrender, RefusesBadArguments) {
    ::tests::TempFolder dir;
    dir.write("halves.svg", kHalves);
    const std::string in = dir.file("halves.svg");
    // Each call has one thing wrong: no size, a size without a height, a zero width, an unknown
    // antialiasing mode, a quality of 101, a .gif output, and three shown heights that lack the H,
    // divide by zero or divide by a letter.
    const std::vector<std::vector<std::string>> cases = {
        {in, dir.file("a.png")},
        {in, dir.file("a.png"), "--size", "10"},
        {in, dir.file("a.png"), "--size", "0x10"},
        {in, dir.file("a.png"), "--size", "10x10", "--aa", "fuzzy"},
        {in, dir.file("a.png"), "--size", "10x10", "--quality", "101"},
        {in, dir.file("a.gif"), "--size", "10x10"},
        {in, dir.file("a.png"), "--size", "10x10", "--shown", "40"},
        {in, dir.file("a.png"), "--size", "10x10", "--shown", "H/0"},
        {in, dir.file("a.png"), "--size", "10x10", "--shown", "H/x"},
    };
    for (const auto& args : cases) {
        const ::tests::ToolRun result = ::tests::ToolRun::run(SVGRENDER, args);
        EXPECT_NE(result.exitCode, 0) << args.back();
        // The tool's own prefix shows that it rejected the arguments itself; a program the shell
        // could not start would also exit with a non-zero code.
        EXPECT_NE(result.output.find("svgrender: error:"), std::string::npos) << result.output;
    }
}

}  // namespace
}  // namespace tests::tools::pictures
