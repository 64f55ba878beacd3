// The region finder on tiny pictures drawn as text (outlines, gaps, corners, specks, red pixels,
// the picture's edges, one region too many), against a plain reference flood on random
// pictures, and on every theme's outline picture. Masks land in the real texture cache.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "KOVAS/colouring/KOVAS_FloodFill.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "tests/KOVAS/colouring/ReferenceFlood.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

using engine::core::Color4B;
using engine::core::LogCode;
using engine::render::TextureCache;
using kovas::KOVAS_FloodFill;

namespace colouring_test {
namespace {

// Most tests here follow one path: paint() turns rows of text into RGBA bytes, setup() hands that
// buffer to a finder, and touches claim regions in it. The finder writes its marks straight into
// the caller's buffer, so the buffer has to stay alive and unresized while touches run. Touch
// points count y upwards from the bottom, while pictures and the grid count rows from the top, so
// touches on a known pixel flip the row first. Results are then checked as grid, pixels, sprite
// and mask texture. Masks sit in the shared texture cache under keys holding only the region
// number, so two finders alive at once would meet on the same keys.
constexpr Color4B kInside{0, 0, 0, 255};
constexpr Color4B kOutside{0, 0, 0, 0};

// '#' outline, '.' clear, 'd' dark but half transparent, 'r' pure red, 'w' opaque white.
std::vector<std::uint8_t> paint(const std::vector<std::string>& rows) {
    // Four bytes per pixel, top row first with no padding, which is the layout the tests announce
    // to setup() with its third argument, 4.
    std::vector<std::uint8_t> rgba;
    for (const std::string& row : rows)
        for (char c : row) {
            // A 'd' is dark enough for an outline, since 4 is within the limit of 10, but its
            // alpha of 200 is not 255, so it must be filled. A character not listed falls through
            // to clear, so a typo in a picture becomes an open pixel.
            Color4B p = c == '#'   ? Color4B{0, 0, 0, 255}
                        : c == 'd' ? Color4B{4, 4, 4, 200}
                        : c == 'r' ? Color4B{255, 0, 0, 255}
                        : c == 'w' ? Color4B{255, 255, 255, 255}
                                   : Color4B{0, 0, 0, 0};
            rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
        }
    return rgba;
}

// The grid as text: '.' for no region, '1'... for region numbers.
std::vector<std::string> gridText(const KOVAS_FloodFill& finder) {
    std::vector<std::string> rows;
    for (int y = 0; y < finder.getHeight(); ++y) {
        std::string row;
        for (int x = 0; x < finder.getWidth(); ++x) {
            int n = finder.regionAt(x, y);
            // One character per cell keeps the columns aligned, which works for regions 1 to 9
            // only; region 10 would print as ':'.
            row += n == 0 ? '.' : static_cast<char>('0' + n);
        }
        rows.push_back(row);
    }
    return rows;
}

// Gives each test a GL context, which the mask textures need, and a log capture of its own.
class FloodFillTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so no test touches the renderer
    // without a context.
    void SetUp() override { ASSERT_TRUE(harness_.ok()) << "no GL context on the offscreen driver"; }
    // Autoreleased objects go while harness_ still exists, because the fixture's members are
    // destroyed only after TearDown.
    void TearDown() override { engine::core::AutoreleasePool::current().drain(); }

    testsupport::Harness harness_{{64.f, 48.f}};
    // Declared after harness_, so it is constructed once the harness is up and destroyed before
    // it.
    tests::LogCapture log_;
};

// One touch on a pixel's centre with the region number it should return. Touches run in order on
// the same finder, so the numbers depend on those before.
struct Touch {
    int col, row;  // the pixel, rows from the top
    int tag;       // 0: no region
};

// One picture with its touches and the grid they leave. The rows of the picture need equal length,
// because the test takes the width from the first, and regions must have the same dimensions.
struct RegionCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    std::vector<std::string> picture;
    std::vector<Touch> touches;
    // The grid after the last touch, not after each one.
    std::vector<std::string> regions;
};

// Numbers are handed out in touch order, and a failed touch uses none up. In
// IsolatedPixelIsNoRegionEver the lone pixel at column 1 floods just itself, fewer than the two
// pixels a region needs, so the pair at columns 3 and 4 still becomes region 1. In
// PureRedPixelsActClaimed the red pixel at column 3 splits the row: columns 1 and 2 are region 1,
// columns 4 and 5 region 2.
const RegionCase kRegionCases[] = {
    {"TouchOnAnOutlinePixelFindsNothing",
     {"#####", "#...#", "#####"},
     {{0, 0, 0}, {2, 1, 1}, {4, 2, 0}},
     {".....", ".111.", "....."}},
    {"DarkButTranslucentPixelIsFilled",
     {"#####", "#.d.#", "#####"},
     {{2, 1, 1}},
     {".....", ".111.", "....."}},
    {"OnePixelOutlineClosesAShape",
     {"........", ".####...", ".#..#...", ".####...", "........"},
     {{0, 0, 1}, {2, 2, 2}, {3, 2, 2}},
     {"11111111", "1....111", "1.22.111", "1....111", "11111111"}},
    {"OnePixelGapJoinsBothSides",
     {"#######", "#..#..#", "#.....#", "#..#..#", "#######"},
     {{1, 1, 1}, {5, 3, 1}},
     {".......", ".11.11.", ".11111.", ".11.11.", "......."}},
    {"DiagonalOutlineSeparatesItsSides",
     {"#......", ".#.....", "..#....", "...#...", "....#.."},
     {{6, 0, 1}, {0, 4, 2}},
     {".111111", "2.11111", "22.1111", "222.111", "2222.11"}},
    {"SecondTouchInAClaimedRegionGivesItBack",
     {"######", "#....#", "######"},
     {{1, 1, 1}, {4, 1, 1}, {2, 1, 1}},
     {"......", ".1111.", "......"}},
    {"IsolatedPixelIsNoRegionEver",
     {"######", "#.#..#", "######"},
     {{1, 1, 0}, {1, 1, 0}, {3, 1, 1}, {1, 1, 0}},
     {"......", "...11.", "......"}},
    {"PureRedPixelsActClaimed",
     {"#######", "#..r..#", "#######"},
     {{1, 1, 1}, {3, 1, 0}, {5, 1, 2}},
     {".......", ".11.22.", "......."}},
    {"OpaqueWhiteIsColourable", {"####", "#ww#", "####"}, {{1, 1, 1}}, {"....", ".11.", "...."}},
};

class RegionTable : public FloodFillTest, public ::testing::WithParamInterface<RegionCase> {};

// Replays a case's touches on one finder, checking each returned sprite at once and the grid and
// pixel buffer at the end.
TEST_P(RegionTable, ClaimsExactlyTheExpectedPixels) {
    const RegionCase& c = GetParam();
    int width = static_cast<int>(c.picture[0].size());
    int height = static_cast<int>(c.picture.size());
    std::vector<std::uint8_t> pixels = paint(c.picture);
    // Kept for the alpha check below, since the flood overwrites the buffer it is given.
    std::vector<std::uint8_t> original = pixels;
    KOVAS_FloodFill finder;
    finder.setup(width, height, 4, pixels.data());
    for (const Touch& t : c.touches) {
        // Aims at the pixel's centre, with the row flipped to count from the bottom. In a picture
        // 3 high, row 0 gives y = 2.5 and row 2 gives y = 0.5.
        engine::scene::Sprite* sprite = finder.startFilling(
            {t.col + .5f, static_cast<float>(height - t.row) - .5f}, kInside, kOutside);
        SCOPED_TRACE("touch at column " + std::to_string(t.col) + ", row " + std::to_string(t.row));
        // A refused touch has no sprite to inspect, so the checks below are skipped for it.
        if (t.tag == 0) {
            EXPECT_EQ(sprite, nullptr);
            continue;
        }
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getTag(), t.tag);
        // The sprite is already placed at its region's origin, so a caller need not work out where
        // the mask belongs.
        EXPECT_EQ(sprite->getPosition(), finder.getRegionOrigin(t.tag));
    }
    EXPECT_EQ(gridText(finder), c.regions);
    // Claimed pixels turn marker red with their alpha kept; nothing else changes, except a lone
    // pixel's own start, which is marked and stays unusable.
    for (int i = 0; i < width * height; ++i) {
        const std::uint8_t* p = &pixels[static_cast<std::size_t>(i) * 4];
        const std::uint8_t* o = &original[static_cast<std::size_t>(i) * 4];
        EXPECT_EQ(p[3], o[3]);
        // The test runs one way only: a claimed cell must be red, but a red pixel may have 0 in
        // the grid, as a picture's own 'r' and a lone pixel's start do.
        if (finder.getArrPos()[i] != 0) {
            EXPECT_TRUE(p[0] == 255 && p[1] == 0 && p[2] == 0) << "pixel " << i;
        }
    }
}

// Names each test after its case rather than its index, so a failure tells which picture broke.
INSTANTIATE_TEST_SUITE_P(Pictures, RegionTable, ::testing::ValuesIn(kRegionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows of the 4x3 picture: the top and bottom rows are regions, the middle one an outline.
struct EdgeCase {
    const char* name;
    float x, y;
    // Also -1 when the point is inside the picture but hits the outline row.
    int row;  // the row the touch lands on, from the top; -1 for none
};

// The accepted range is 0 <= x < 4 and 0 < y <= 3, open at opposite ends because y is flipped. The
// row is the whole part of 3 - y: y = 1 gives row 2, y = 3 gives row 0, and y = 0 gives row 3,
// which does not exist. The last two cases check that a huge coordinate and one that compares
// false with everything are refused as well.
const EdgeCase kEdgeCases[] = {
    {"LeftEdge", 0.f, .5f, 2},
    {"PastTheLeftEdge", -.01f, .5f, -1},
    {"JustInsideTheRightEdge", 3.99f, .5f, 2},
    {"OnTheRightEdge", 4.f, .5f, -1},
    {"OnTheBottomEdge", 1.f, 0.f, -1},
    {"JustAboveTheBottomEdge", 1.f, .01f, 2},
    {"BottomRowTop", 1.f, 1.f, 2},
    {"MiddleRowIsTheOutline", 1.f, 1.5f, -1},
    {"OnTheTopEdge", 1.f, 3.f, 0},
    {"PastTheTopEdge", 1.f, 3.01f, -1},
    {"FarAway", 1e9f, 1e9f, -1},
    {"NotANumber", std::numeric_limits<float>::quiet_NaN(), 1.f, -1},
};

class EdgeTable : public FloodFillTest, public ::testing::WithParamInterface<EdgeCase> {};

// Each point gets a fresh finder, so an accepted touch has to create region 1.
TEST_P(EdgeTable, EveryPointOutsideThePictureIsRefused) {
    const EdgeCase& c = GetParam();
    std::vector<std::uint8_t> pixels = paint({"....", "####", "...."});
    KOVAS_FloodFill finder;
    finder.setup(4, 3, 4, pixels.data());
    engine::scene::Sprite* sprite = finder.startFilling({c.x, c.y}, kInside, kOutside);
    EXPECT_EQ(sprite != nullptr, c.row >= 0);
    if (c.row >= 0) {
        // Column 0 serves for each accepted point, because a row without outline pixels is claimed
        // across its full width.
        EXPECT_EQ(finder.regionAt(0, c.row), 1);
    } else {
        // A refused point must not use up a region number either.
        EXPECT_EQ(finder.getRegionCounter(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Points, EdgeTable, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A region's mask is built on its first touch; later touches get a new sprite on that same
// texture.
TEST_F(FloodFillTest, MaskCoversTheBoxAndIsReusedWhateverTheColours) {
    // Region 1 is an L shape; its box holds an outline pixel that the mask leaves outside.
    std::vector<std::uint8_t> pixels = paint({"#####", "#.###", "#..##", "#####"});
    KOVAS_FloodFill finder;
    finder.setup(5, 4, 4, pixels.data());
    // The point is column 1, row 2. The flood claims that pixel, the one above it and the one to
    // its right, so the box is columns 1 to 2 and rows 1 to 2.
    engine::scene::Sprite* first = finder.startFilling({1.5f, 1.5f}, kInside, kOutside);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(finder.getRegionRect(), engine::core::Rect(1, 1, 2, 2));
    // Lower-left corner counted from the bottom: column 1, one row above the bottom row.
    EXPECT_EQ(first->getPosition(), engine::core::Vec2(1, 1));
    auto* mask = TextureCache::getInstance().getTextureForKey("texmask_1");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(first->getTexture(), mask);
    EXPECT_EQ(mask->getPixelsWide(), 2);
    EXPECT_EQ(mask->getPixelsHigh(), 2);
    // The mask holds straight alpha, so its colours are not scaled by their alpha.
    EXPECT_FALSE(mask->hasPremultipliedAlpha());

    // Another pixel of the same region, with other colours. They have no effect on the texture,
    // which was made with the first touch's colours.
    engine::scene::Sprite* again =
        finder.startFilling({2.5f, 1.5f}, Color4B{9, 9, 9, 9}, Color4B{1, 1, 1, 1});
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    EXPECT_EQ(again->getTexture(), mask);
    EXPECT_EQ(again->getTag(), 1);
    EXPECT_EQ(again->getPosition(), first->getPosition());
    EXPECT_EQ(finder.getRegionCounter(), 1);
}

// Draws the mask into a 2x2 target and reads that back, to check the stored bytes rather than just
// the texture's size.
TEST_F(FloodFillTest, MaskPixelsAreInsideOnTheRegionAndOutsideElsewhere) {
    std::vector<std::uint8_t> pixels = paint({"#####", "#.###", "#..##", "#####"});
    KOVAS_FloodFill finder;
    finder.setup(5, 4, 4, pixels.data());
    // The channels all differ, so a swapped pair would show. The outside colour has alpha 0 but
    // non-zero red, green and blue, which would be lost if the mask were multiplied by alpha.
    const Color4B inside{10, 20, 30, 255}, outside{40, 50, 60, 0};
    ASSERT_NE(finder.startFilling({1.5f, 1.5f}, inside, outside), nullptr);
    // Copied into a target without blending and read back as stored.
    auto* mask = TextureCache::getInstance().getTextureForKey("texmask_1");
    ASSERT_NE(mask, nullptr);
    engine::scene::Sprite* sprite = engine::scene::Sprite::createWithTexture(mask);
    // With the anchor at the lower-left corner, the 2x2 sprite covers the 2x2 target exactly; a
    // centred anchor would shift it partly out.
    sprite->setAnchorPoint({0.f, 0.f});
    // With ordinary alpha blending the outside pixel, at alpha 0, would leave the white clear
    // colour visible instead of its own bytes.
    sprite->setBlendFunc(engine::render::BlendFunc::disabled());
    engine::scene::RenderTexture* target = engine::scene::RenderTexture::create(2, 2);
    ASSERT_NE(target, nullptr);
    // White matches neither mask colour, so a pixel the sprite failed to cover cannot pass.
    target->beginWithClear(1.f, 1.f, 1.f, 1.f);
    sprite->visit(harness_.renderer(), engine::core::Mat4::identity(), 0);
    target->end();
    std::vector<std::uint8_t> got =
        harness_.renderer().readPixels(target->getRenderTarget(), 0, 0, 2, 2);
    // Rows bottom first: the box's lower row is all region, its upper right the outline.
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &got[static_cast<std::size_t>(y * 2 + x) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(0, 0), inside);
    EXPECT_EQ(at(1, 0), inside);
    EXPECT_EQ(at(0, 1), inside);
    EXPECT_EQ(at(1, 1), outside);
}

// The inner scope ends the finder's life while the cache lives on, so what is left in the cache
// afterwards is down to the destructor.
TEST_F(FloodFillTest, DeletingTheFinderTakesItsMasksOutOfTheCache) {
    std::vector<std::uint8_t> pixels = paint({"#######", "#..#..#", "#######"});
    {
        KOVAS_FloodFill finder;
        finder.setup(7, 3, 4, pixels.data());
        ASSERT_NE(finder.startFilling({1.5f, 1.5f}, kInside, kOutside), nullptr);
        ASSERT_NE(finder.startFilling({4.5f, 1.5f}, kInside, kOutside), nullptr);
        // Shows the second mask was really cached, so its absence after the scope means something.
        EXPECT_NE(TextureCache::getInstance().getTextureForKey("texmask_2"), nullptr);
    }
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("texmask_1"), nullptr);
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("texmask_2"), nullptr);
}

// Region numbers stop at 99. One touch more must return null, log the problem once and leave the
// picture's pixels alone.
TEST_F(FloodFillTest, TheHundredthRegionIsRefusedAndLeftUntouched) {
    // 100 cells of two pixels each, side by side.
    std::string middle = "#";
    // Gives a row of 1 + 3 * 100 = 301 pixels, with cell i at columns 1 + 3i and 2 + 3i. Two
    // pixels is the smallest area that counts as a region.
    for (int i = 0; i < 100; ++i)
        middle += "..#";
    std::string line(middle.size(), '#');
    std::vector<std::uint8_t> pixels = paint({line, middle, line});
    int width = static_cast<int>(middle.size());
    KOVAS_FloodFill finder;
    finder.setup(width, 3, 4, pixels.data());
    for (int i = 0; i < 99; ++i) {
        // Cell i is touched in its left pixel: i = 0 gives x = 1.5, column 1, and i = 98 gives x =
        // 295.5, column 295.
        engine::scene::Sprite* s = finder.startFilling({1.5f + 3 * i, 1.5f}, kInside, kOutside);
        ASSERT_NE(s, nullptr) << "cell " << i;
        EXPECT_EQ(s->getTag(), i + 1);
    }
    EXPECT_EQ(finder.startFilling({1.5f + 3 * 99, 1.5f}, kInside, kOutside), nullptr);
    EXPECT_EQ(finder.getRegionCounter(), 99);
    EXPECT_EQ(log_.count(LogCode::AssetDamaged), 1u);
    // The left pixel of cell 99, in row 1: one full row of 301, then column 1 + 297 = 298.
    const std::uint8_t* last = &pixels[(static_cast<std::size_t>(width) + 1 + 3 * 99) * 4];
    // The cell started clear, so its red byte is 0; the marker would have made it 255.
    EXPECT_EQ(last[0], 0) << "the refused cell was painted";
    // Earlier regions still answer.
    ASSERT_NE(finder.startFilling({2.5f, 1.5f}, kInside, kOutside), nullptr);
}

// The same colour given in three forms must flood alike. The return value is the number of pixels
// painted, 0 if the start already has the colour, or -1 if it is an outline pixel.
TEST_F(FloodFillTest, FloodOverloadsReadTheSameColour) {
    struct Overload {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        int (*run)(KOVAS_FloodFill&, std::vector<std::uint8_t>&);
    };
    const Overload overloads[] = {
        {"color",
         [](KOVAS_FloodFill& f, std::vector<std::uint8_t>& p) {
             return f.floodfill(1, 1, p.data(), 4, 3, 4, kovas::color{0, 200, 100, 255});
         }},
        {"packed",
         [](KOVAS_FloodFill& f, std::vector<std::uint8_t>& p) {
             // Packed as red, green, blue, alpha from the high byte down: 00, c8 = 200, 64 = 100,
             // ff = 255.
             return f.floodfill(1, 1, p.data(), 4, 3, 4, static_cast<int>(0x00c864ffu));
         }},
        {"rgb",
         [](KOVAS_FloodFill& f, std::vector<std::uint8_t>& p) {
             return f.floodfill(1, 1, p.data(), 4, 3, 4, engine::core::Color3B{0, 200, 100});
         }},
    };
    for (const Overload& o : overloads) {
        SCOPED_TRACE(o.name);
        std::vector<std::uint8_t> pixels = paint({"####", "#..#", "####"});
        KOVAS_FloodFill finder;
        finder.setup(4, 3, 4, pixels.data());
        EXPECT_EQ(o.run(finder, pixels), 2);
        // Pixel 4 + 2 is column 2 of row 1, the neighbour of the start, so this shows that the
        // flood spread. The + 1 picks green and the + 2 below picks blue.
        EXPECT_EQ(pixels[(4 + 2) * 4 + 1], 200);
        EXPECT_EQ(pixels[(4 + 2) * 4 + 2], 100);
        // Again: the start already has the colour.
        EXPECT_EQ(o.run(finder, pixels), 0);
        EXPECT_FALSE(finder.isBusy());
    }
    std::vector<std::uint8_t> pixels = paint({"####", "#..#", "####"});
    KOVAS_FloodFill finder;
    finder.setup(4, 3, 4, pixels.data());
    // Column 0, row 0 is an outline pixel, which is refused before anything is painted.
    EXPECT_EQ(finder.floodfill(0, 0, pixels.data(), 4, 3, 4, kovas::color{255, 0, 0, 255}), -1);
}

// Uses static functions only, so it needs no GL context and no fixture.
TEST(FloodFillRules, OutlineColourAndBlend) {
    // The limit of 10 is inclusive for each colour channel, while alpha must be exactly 255; the
    // next two lines step just past each limit.
    EXPECT_TRUE(KOVAS_FloodFill::isBorderColor({10, 10, 10, 255}));
    EXPECT_FALSE(KOVAS_FloodFill::isBorderColor({11, 0, 0, 255}));
    EXPECT_FALSE(KOVAS_FloodFill::isBorderColor({0, 0, 0, 254}));
    // Alpha plays no part in the comparison: 0 and 255 still match when red, green and blue are
    // equal.
    EXPECT_TRUE(KOVAS_FloodFill::compareUsingColor({1, 2, 3, 0}, {1, 2, 3, 255}));
    EXPECT_FALSE(KOVAS_FloodFill::compareUsingColor({1, 2, 3, 0}, {1, 2, 4, 0}));
    std::vector<std::uint8_t> pixels = paint({"#."});
    EXPECT_TRUE(KOVAS_FloodFill::compareUsingImage(0, 0, pixels.data(), 2, 1, 4, {}));
    EXPECT_FALSE(KOVAS_FloodFill::compareUsingImage(1, 0, pixels.data(), 2, 1, 4, {}));
    // Column 2 is past a picture 2 wide, and the next line asks for row -1. Both answer true, as
    // an outline pixel does, so a flood stops at the picture's edge.
    EXPECT_TRUE(KOVAS_FloodFill::compareUsingImage(2, 0, pixels.data(), 2, 1, 4, {}));
    EXPECT_TRUE(KOVAS_FloodFill::compareUsingImage(0, -1, pixels.data(), 2, 1, 4, {}));
    // A weight of 51 out of 255 is one fifth: red is 100 * 4/5 + 200 * 1/5 = 120. Alpha is not
    // mixed but taken from the second colour.
    kovas::color half = KOVAS_FloodFill::blend({100, 0, 255, 7}, {200, 255, 0, 9}, 51);
    EXPECT_EQ(half.r, 80 + 40);
    EXPECT_EQ(half.g, 51);
    EXPECT_EQ(half.b, 204);
    EXPECT_EQ(half.a, 9);
    // A weight of -1 gives the second colour in full.
    kovas::color whole = KOVAS_FloodFill::blend({100, 0, 255, 7}, {200, 255, 0, 9}, -1);
    EXPECT_EQ(whole.r, 200);
    EXPECT_EQ(whole.b, 0);
}

// Floods in another colour or in a copy of the picture claim grid cells too: a touch of the
// page afterwards stays out of them, as a flood reading the grid would.
TEST_F(FloodFillTest, TouchesStayOutOfWhatOtherFloodsClaimed) {
    struct Case {
        const char* name;
        bool inACopy;
        kovas::color colour;
    };
    // In both cases the page's pixels look free to a marker flood: they are blue in the first and
    // still clear in the second. Only the claims in the grid can hold the later flood back.
    const Case cases[] = {
        {"AnotherColourInThePicture", false, kovas::color{0, 0, 255, 255}},
        {"MarkerInACopy", true, KOVAS_FloodFill::kMarker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> pixels = paint({"############", "#..........#", "############"});
        std::vector<std::uint8_t> copy = pixels;
        KOVAS_FloodFill finder;
        finder.setup(12, 3, 4, pixels.data());
        std::uint8_t* flooded = c.inACopy ? copy.data() : pixels.data();
        // The 10 clear pixels of the middle row, columns 1 to 10.
        EXPECT_EQ(finder.floodfill(1, 1, flooded, 12, 3, 4, c.colour), 10);
        // The touch claims its own pixel and no neighbour.
        EXPECT_EQ(finder.floodfill(5, 1, pixels.data(), 12, 3, 4, KOVAS_FloodFill::kMarker), 1);
    }
}

// Random pictures and random touches: the scanline flood claims exactly the pixels (and paints
// exactly the pixels) of the pixel-by-pixel flood.
TEST_F(FloodFillTest, ScanlineFloodMatchesThePlainFloodOnRandomPictures) {
    // The seed is fixed and the engine's output is set by the C++ standard, so a failing picture
    // number can be reproduced. Plain remainders are used because the library's distributions may
    // differ between implementations.
    std::mt19937 random(20261225);
    for (int picture = 0; picture < 60; ++picture) {
        // Sizes start at 1, so single rows, columns and pixels can come up too.
        int width = 1 + static_cast<int>(random() % 48);
        int height = 1 + static_cast<int>(random() % 40);
        double outlineShare = (random() % 70) / 100.0;
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < width * height; ++i) {
            unsigned roll = random() % 1000;
            // With an outline share of 0.30, rolls 0 to 299 give an outline, 300 to 319 dark but
            // translucent, 320 to 329 pure red, and the rest clear. The outline's red of 0 to 10
            // stays within the outline limit.
            Color4B p = roll < outlineShare * 1000
                            ? Color4B{static_cast<std::uint8_t>(random() % 11), 0, 5, 255}
                        : roll < outlineShare * 1000 + 20 ? Color4B{0, 0, 0, 200}
                        : roll < outlineShare * 1000 + 30 ? Color4B{255, 0, 0, 255}
                                                          : Color4B{0, 0, 0, 0};
            pixels.insert(pixels.end(), {p.r, p.g, p.b, p.a});
        }
        // Takes its own copy of the pixels, and does so before the finder can mark the originals.
        ReferenceFlood reference(pixels, width, height);
        KOVAS_FloodFill finder;
        finder.setup(width, height, 4, pixels.data());
        // With 40 touches at most 40 regions can arise, so the limit of 99 does not come into play
        // here.
        for (int t = 0; t < 40; ++t) {
            int x = static_cast<int>(random() % width), y = static_cast<int>(random() % height);
            int expected = reference.touch(x, y);
            engine::scene::Sprite* sprite = finder.startFilling(
                {x + .5f, static_cast<float>(height - y) - .5f}, kInside, kOutside);
            // A null sprite counts as 0, the reference's answer for no region. The assertion ends
            // the test at the first difference, since later region numbers would be off as well.
            ASSERT_EQ(sprite ? sprite->getTag() : 0, expected)
                << "picture " << picture << " touch " << t;
        }
        ASSERT_EQ(std::vector<int>(finder.getArrPos(), finder.getArrPos() + width * height),
                  reference.grid)
            << "picture " << picture;
        // Catches stray paint that the grid would not show, such as a marked pixel without a
        // claim.
        ASSERT_EQ(pixels, reference.pixels) << "picture " << picture;
        // Releases the sprites of this picture before the next, rather than letting all 60
        // pictures pile up.
        engine::core::AutoreleasePool::current().drain();
    }
}

// Every theme's colouring picture: the outer background claimed from the bottom-left, then a
// touch on every pixel no region holds yet. Each closed area of two pixels or more becomes one
// region whose pixels are exactly its area, the picture has room for all of them, and the outer
// background has not swallowed the shapes.
TEST_F(FloodFillTest, EveryThemeOutlineSplitsIntoItsClosedAreas) {
    for (int theme = 1; theme <= 9; ++theme) {
        SCOPED_TRACE("theme " + std::to_string(theme));
        std::string file = std::to_string(theme) + "_dc.png";
        engine::render::Image image;
        ASSERT_TRUE(image.initWithFile(
            engine::storage::FileUtils::getInstance().fullPathForFilename(file)));
        int width = image.getWidth(), height = image.getHeight();
        // Copied first, because the finder marks the image's own buffer.
        std::vector<std::uint8_t> original(image.getData(),
                                           image.getData() + image.getDataLength());
        ReferenceFlood reference(original, width, height);
        KOVAS_FloodFill finder;
        // The image is declared before the finder and so outlives it, which keeps this pointer
        // valid.
        finder.setup(width, height, 4, image.getData());
        // The point (1, 1) is column 1 of the bottom row, the same pixel as the reference's touch
        // at row height - 1. The two mask colours are passed the other way round for the
        // background.
        engine::scene::Sprite* outer = finder.startFilling({1.f, 1.f}, kOutside, kInside);
        ASSERT_NE(outer, nullptr);
        ASSERT_EQ(outer->getTag(), 1);
        ASSERT_EQ(reference.touch(1, height - 1), 1);
        int outerPixels = 0;
        for (int i = 0; i < width * height; ++i)
            outerPixels += finder.getArrPos()[i] == 1;
        // The background must stay below 60 percent of the picture; a gap in an outline would let
        // it run into a shape and push the count up.
        EXPECT_LT(outerPixels, width * height * 6 / 10) << "a shape leaks into the background";
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Pixels already claimed are skipped, but outline pixels and single enclosed
                // pixels are touched too, and both sides must answer 0 for them.
                if (finder.regionAt(x, y) != 0) continue;
                int expected = reference.touch(x, y);
                engine::scene::Sprite* s = finder.startFilling(
                    {x + .5f, static_cast<float>(height - y) - .5f}, kInside, kOutside);
                ASSERT_EQ(s ? s->getTag() : 0, expected) << "at " << x << "," << y;
            }
        // The background and at least two shapes.
        EXPECT_GE(finder.getRegionCounter(), 3);
        // Staying below the last usable number shows that no area was refused for want of a slot.
        EXPECT_LT(finder.getRegionCounter(), KOVAS_FloodFill::kRegionSlots - 1)
            << "regions left unreachable";
        EXPECT_EQ(std::vector<int>(finder.getArrPos(), finder.getArrPos() + width * height),
                  reference.grid);
        // The capture covers all themes so far, so a problem logged for one also fails those after
        // it.
        EXPECT_EQ(log_.problems(), 0u);
        engine::core::AutoreleasePool::current().drain();
    }
}

}  // namespace
}  // namespace colouring_test
