// A picture of the child's own made into a theme: the pieces put back at their places rebuild
// the fitted picture (exactly, away from the rim every piece carries), 8 to 12 of them; the
// colouring page is clean line art whose areas, found by the paint page's own flood fill, are
// closed, at most 99 and none tiny, and part the shapes of the picture; a picture without
// shapes still makes a puzzle and says it has nothing to colour; bad files are refused with
// the picture rules' codes and words to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "KOVAS/colouring/KOVAS_FloodFill.h"
#include "engine/core/Log.h"
#include "game/personal/PersonalPicture.h"
#include "jigsaw/GridChoice.h"
#include "tests/game/personal/FixturePictures.h"
#include "tests/game/personal/LineWeight.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PieceRebuild.h"
#include "tests/support/TempFolder.h"

namespace personal_test {
namespace {

using engine::core::LogCode;
using engine::render::Image;
using game::PersonalPicture;

constexpr engine::core::Size kWindow{1024.f, 768.f};

const std::uint8_t* at(const Image& image, int x, int y) {
    return image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
}

// The areas the paint page's flood fill finds, each flood from the first pixel no flood has
// reached yet; `area` gets each pixel's flood (-1 on a line). The flood marks what it claims
// in the colour channels and keeps alpha.
std::vector<int> floodAreas(const Image& lines, std::vector<int>& area) {
    const int w = lines.getWidth(), h = lines.getHeight();
    std::vector<unsigned char> pixels(lines.getData(), lines.getData() + lines.getDataLength());
    kovas::KOVAS_FloodFill flood;
    flood.setup(w, h, 4, pixels.data());
    area.assign(static_cast<std::size_t>(w) * h, -1);
    std::vector<int> sizes;
    constexpr kovas::color kMark{0, 200, 0, 255};
    for (int i = 0; i < w * h; ++i) {
        if (area[i] != -1 || pixels[static_cast<std::size_t>(i) * 4 + 3] != 0) continue;
        const int claimed = flood.floodfill(i % w, i / w, pixels.data(), w, h, 4, kMark);
        const int number = static_cast<int>(sizes.size());
        sizes.push_back(claimed);
        area[i] = number;  // even when the flood refused, so it is not asked again
        for (int j = 0; j < w * h; ++j)
            if (area[j] == -1 && pixels[static_cast<std::size_t>(j) * 4 + 1] == 200)
                area[j] = number;
    }
    return sizes;
}

class PersonalPictureTest : public ::testing::Test {
  protected:
    tests::TempFolder folder_;
    tests::LogCapture log_;
};

TEST_F(PersonalPictureTest, PiecesRebuildThePictureAndTheOutlineIsClosedLineArt) {
    for (const Fixture& fixture : fixtures()) {
        for (auto format : {Image::Format::Png, Image::Format::Jpeg}) {
            SCOPED_TRACE(std::string(fixture.name) +
                         (format == Image::Format::Png ? " png" : " jpeg"));
            const std::string path = folder_.write(
                std::string(fixture.name) + (format == Image::Format::Png ? ".png" : ".jpg"),
                fixture.image.encode(format));
            const PersonalPicture made = PersonalPicture::make(path, kWindow, 7);
            ASSERT_EQ(made.fault, PersonalPicture::Fault::None);

            // Fitted to the window, keeping the picture's shape.
            const int w = made.picture.getWidth(), h = made.picture.getHeight();
            EXPECT_TRUE(w == 1024 || h == 768) << w << "x" << h;
            EXPECT_NEAR(static_cast<double>(w) / h,
                        static_cast<double>(fixture.image.getWidth()) / fixture.image.getHeight(),
                        0.01);

            const std::size_t count = made.jigsaw.pieces.size();
            EXPECT_GE(count, 8u);
            EXPECT_LE(count, 12u);
            EXPECT_EQ(count,
                      static_cast<std::size_t>(made.jigsaw.grid.rows * made.jigsaw.grid.cols));
            EXPECT_EQ(
                tests::firstRebuildFault(made.picture, made.jigsaw.pieces, made.jigsaw.positions),
                "");
            EXPECT_EQ(made.jigsaw.board.getWidth(), w);
            EXPECT_EQ(made.jigsaw.board.getHeight(), h);

            const Image& lines = made.outline.lines;
            ASSERT_EQ(lines.getWidth(), w);
            ASSERT_EQ(lines.getHeight(), h);
            int stray = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::uint8_t* p = at(lines, x, y);
                    if (p[0] || p[1] || p[2] || (p[3] != 0 && p[3] != 255)) ++stray;
                }
            EXPECT_EQ(stray, 0) << "pixels neither black opaque line nor fully clear";

            std::vector<int> area;
            const std::vector<int> sizes = floodAreas(lines, area);
            EXPECT_EQ(made.outline.usable(), fixture.hasShapes);
            EXPECT_LE(sizes.size(), 99u);
            EXPECT_EQ(sizes.size(), made.outline.areaSizes.size());
            for (int size : sizes)
                EXPECT_GE(size, game::PersonalOutline::kSmallestAreaShare * w * h);
            // The paint page's outside reaches from the bottom-left corner to (1, 1).
            const int outside = area[static_cast<std::size_t>(h - 1) * w];
            ASSERT_NE(outside, -1) << "a line covers the bottom-left corner";
            EXPECT_EQ(area[static_cast<std::size_t>(h - 2) * w + 1], outside);
            if (!fixture.hasShapes) continue;
            EXPECT_GE(sizes.size(), 3u) << "fewer than two closed areas to colour";
            const int a = area[static_cast<std::size_t>(fixture.ay * h) * w +
                               static_cast<std::size_t>(fixture.ax * w)];
            const int b = area[static_cast<std::size_t>(fixture.by * h) * w +
                               static_cast<std::size_t>(fixture.bx * w)];
            EXPECT_NE(a, -1);
            EXPECT_NE(b, -1);
            EXPECT_NE(a, b) << "the two shapes share one area";
        }
    }
}

// Every line one pen's width, 7 pixels at a 768-pixel-high page, whatever the picture: a thin
// pen circle, a thick felt-pen outline and a photo's soft edges all come out as single lines,
// with no thin band left between two lines. Prints the weights for the record.
TEST_F(PersonalPictureTest, LinesAreOnePenWideAndNoAreaIsASliver) {
    std::vector<Fixture> all = fixtures();
    for (Fixture& drawing : drawings())
        all.push_back(std::move(drawing));
    const engine::core::Size windows[] = {{1024.f, 768.f}, {1280.f, 800.f}};
    for (const auto& window : windows)
        for (const Fixture& fixture : all) {
            if (!fixture.hasShapes) continue;
            SCOPED_TRACE(std::string(fixture.name) + " at " +
                         std::to_string(static_cast<int>(window.width)));
            const std::string path = folder_.write(std::string(fixture.name) + ".jpg",
                                                   fixture.image.encode(Image::Format::Jpeg));
            const PersonalPicture made = PersonalPicture::make(path, window, 7);
            ASSERT_EQ(made.fault, PersonalPicture::Fault::None);
            const Image& lines = made.outline.lines;
            const int w = lines.getWidth(), h = lines.getHeight();
            const double pen = game::PersonalOutline::lineWidthFor(w, h);
            EXPECT_EQ(static_cast<int>(pen) % 2, 1);
            EXPECT_NEAR(pen, 7.0 * std::min(w, h) / 768.0, 1.0);
            const LineWeights weights = lineWeights(lines, static_cast<int>(2 * pen + 4));
            std::printf("  %-22s %4dx%-4d lines %.1f / %.1f / %.1f px (10th / median / 90th)",
                        fixture.name, w, h, weights.low, weights.median, weights.high);
            EXPECT_GE(weights.low, pen - 1.0);
            EXPECT_LE(weights.high, pen + 1.0);
            EXPECT_NEAR(weights.median, pen, 1.0);

            std::vector<int> label;
            const std::vector<int> sizes = game::PersonalOutline::clearAreas(lines, label);
            const std::vector<double> breadth = areaBreadths(label, sizes, w, h);
            const int outside = label[static_cast<std::size_t>(h - 1) * w];
            double thinnest = 1e9;
            for (std::size_t a = 0; a < sizes.size(); ++a)
                if (static_cast<int>(a) != outside) thinnest = std::min(thinnest, breadth[a]);
            std::printf(", %zu areas, thinnest %.1f px across\n", sizes.size() - 1, thinnest);
            EXPECT_GE(thinnest, 2.0 * pen) << "an area thinner than two pens is a sliver";
        }
}

// A circle drawn with a pen is traced as a smooth curve: round the edge of the area inside
// it, the distance from the middle never steps away from its run over the neighbouring few
// degrees (the notches and corners a traced circle had), and keeps to the drawn circle.
TEST_F(PersonalPictureTest, ADrawnCircleComesOutSmoothAndRound) {
    const std::string path =
        folder_.write("circle.png", drawnCircle(1024, 768).encode(Image::Format::Png));
    const PersonalPicture made = PersonalPicture::make(path, kWindow, 7);
    ASSERT_EQ(made.fault, PersonalPicture::Fault::None);
    const Image& lines = made.outline.lines;
    const int w = lines.getWidth(), h = lines.getHeight();
    std::vector<int> label;
    game::PersonalOutline::clearAreas(lines, label);
    const int inside = label[static_cast<std::size_t>(h / 2) * w + w / 2];
    ASSERT_GE(inside, 0);
    // The edge's mean distance from the middle in each degree round it.
    std::vector<double> sum(360, 0.0), count(360, 0.0);
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            if (label[i] != inside || (label[i - 1] == inside && label[i + 1] == inside &&
                                       label[i - w] == inside && label[i + w] == inside))
                continue;
            const double dx = x + 0.5 - 0.5 * w, dy = y + 0.5 - 0.5 * h;
            const int degree = static_cast<int>(std::atan2(dy, dx) * 180.0 / M_PI + 360.0) % 360;
            sum[degree] += std::hypot(dx, dy);
            count[degree] += 1.0;
        }
    double step = 0.0, nearest = 1e9, farthest = 0.0;
    constexpr int kAround = 6;
    for (int d = 0; d < 360; ++d) {
        ASSERT_GT(count[d], 0.0) << "no edge at " << d << " degrees";
        double around = 0.0;
        for (int e = -kAround; e <= kAround; ++e)
            if (e != 0) around += sum[(d + e + 360) % 360] / count[(d + e + 360) % 360];
        const double r = sum[d] / count[d];
        step = std::max(step, std::abs(r - around / (2 * kAround)));
        nearest = std::min(nearest, r), farthest = std::max(farthest, r);
    }
    std::printf(
        "  the drawn circle's inner edge: %.1f to %.1f px from its middle, steps up to %.1f px\n",
        nearest, farthest, step);
    EXPECT_LE(step, 3.0) << "a notch or a corner";
    // The drawn circle's inner edge lies 0.32 of the height out, less half the two pens.
    const double drawn = 0.32 * h - 3.0 - 3.5;
    EXPECT_GT(nearest, drawn - 12.0);
    EXPECT_LT(farthest, drawn + 8.0);
}

TEST_F(PersonalPictureTest, TheGridKeepsPiecesNearlySquare) {
    const struct {
        int width, height, fewest, most, rows, cols;
    } cases[] = {
        {1024, 768, 8, 12, 3, 4}, {768, 1024, 8, 12, 4, 3},  {800, 800, 8, 12, 3, 3},
        {1280, 720, 8, 12, 2, 4}, {1600, 400, 8, 12, 2, 6},  {1024, 768, 4, 6, 2, 3},
        {800, 800, 4, 6, 2, 2},   {1600, 400, 4, 6, 2, 3},   {1024, 768, 16, 24, 4, 5},
        {800, 800, 16, 24, 4, 4}, {1600, 400, 16, 24, 2, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " in " +
                     std::to_string(c.fewest) + ".." + std::to_string(c.most));
        const auto grid = jigsaw::GridChoice::closestToSquare(c.width, c.height, c.fewest, c.most);
        EXPECT_EQ(grid.rows, c.rows);
        EXPECT_EQ(grid.cols, c.cols);
    }
}

std::string fixtureBytes(const std::string& name) {
    return tests::TempFolder::read(std::string(QUINTARO_TEST_DATA_DIR) + "/bad-pictures/" + name);
}

TEST_F(PersonalPictureTest, BadPicturesAreRefusedWithTheirCodeAndWords) {
    const std::string png = cartoon(64, 64).encode(Image::Format::Png);
    const struct {
        const char* name;
        std::string bytes;  // none: no file at all
        PersonalPicture::Fault fault;
        LogCode code;
    } cases[] = {
        {"missing.png", "", PersonalPicture::Fault::Missing, LogCode::AssetMissing},
        {"empty.png", "", PersonalPicture::Fault::NotPngOrJpeg, LogCode::AssetDecodeFailed},
        {"drawing.svg", fixtureBytes("svg-minimal.svg"), PersonalPicture::Fault::NotPngOrJpeg,
         LogCode::AssetDecodeFailed},
        {"huge.jpg", fixtureBytes("jpeg-huge-declared-size.jpg"), PersonalPicture::Fault::TooLarge,
         LogCode::PictureTooLarge},
        {"cut.png", png.substr(0, png.size() / 2), PersonalPicture::Fault::Damaged,
         LogCode::AssetDecodeFailed},
        {"chunk.png", fixtureBytes("png-chunk-past-end.png"), PersonalPicture::Fault::Damaged,
         LogCode::AssetDecodeFailed},
        {"thin.png", fixtureBytes("personal-thin-1x4096.png"), PersonalPicture::Fault::TooThin,
         LogCode::PictureShapeRefused},
        {"wide.png", fixtureBytes("personal-wide-4096x1.png"), PersonalPicture::Fault::TooThin,
         LogCode::PictureShapeRefused},
        {"just-too-wide.png", cartoon(401, 100).encode(Image::Format::Png),
         PersonalPicture::Fault::TooThin, LogCode::PictureShapeRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string(c.name) == "missing.png"
                                     ? folder_.file(c.name)
                                     : folder_.write(c.name, c.bytes);
        const std::size_t logged = log_.count(c.code);
        const PersonalPicture made = PersonalPicture::make(path, kWindow, 7);
        EXPECT_EQ(made.fault, c.fault);
        EXPECT_EQ(log_.count(c.code), logged + 1);
        EXPECT_FALSE(PersonalPicture::faultText(made.fault).empty());
        EXPECT_TRUE(made.jigsaw.pieces.empty());
    }
}

// The shapes a puzzle is made of, in windows from small to far larger than any screen: every
// step stays within the game's own picture rules, so the board it writes is one it reads back.
TEST_F(PersonalPictureTest, EveryShapeTakenMakesABoardTheGameReadsBack) {
    const struct {
        int width, height;
        engine::core::Size window;
        int expectedWidth, expectedHeight;
    } cases[] = {
        {400, 100, kWindow, 1024, 256},            // the widest taken
        {100, 400, kWindow, 240, 960},             // the tallest: enlarged to a playable width
        {8, 2, kWindow, 1024, 256},                // tiny
        {3, 3, {320.f, 200.f}, 240, 240},          // enlarged past a small window
        {64, 16, {16384.f, 16384.f}, 4096, 1024},  // a window beyond the largest board
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " in " +
                     std::to_string(static_cast<int>(c.window.width)));
        const std::string path =
            folder_.write("shape.png", cartoon(c.width, c.height).encode(Image::Format::Png));
        const PersonalPicture made = PersonalPicture::make(path, c.window, 7);
        ASSERT_EQ(made.fault, PersonalPicture::Fault::None);
        EXPECT_EQ(made.picture.getWidth(), c.expectedWidth);
        EXPECT_EQ(made.picture.getHeight(), c.expectedHeight);
        EXPECT_FALSE(made.jigsaw.pieces.empty());
        const std::string written = folder_.path() + "/theme/";
        ASSERT_TRUE(made.writeTo(written));
        Image board;
        EXPECT_TRUE(board.initWithFile(written + PersonalPicture::boardName()));
        EXPECT_EQ(board.getWidth(), c.expectedWidth);
    }
}

}  // namespace
}  // namespace personal_test

namespace personal_test {
namespace {

// Files under /proc report a size of 0: a read of /proc/self/mem fails at once, and
// /proc/self/pagemap yields bytes far past the largest picture file. Both are refusals with
// words to show, never an exception out of the game.
TEST_F(PersonalPictureTest, FilesWhoseReadFailsOrNeverEndsAreRefused) {
    const struct {
        const char* path;
        PersonalPicture::Fault fault;
        LogCode code;
    } cases[] = {
        {"/proc/self/mem", PersonalPicture::Fault::Missing, LogCode::FileReadFailed},
        {"/proc/self/pagemap", PersonalPicture::Fault::TooLarge, LogCode::PictureTooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::size_t logged = log_.count(c.code);
        const PersonalPicture made = PersonalPicture::make(c.path, kWindow, 7);
        EXPECT_EQ(made.fault, c.fault);
        EXPECT_GT(log_.count(c.code), logged);
        EXPECT_FALSE(PersonalPicture::faultText(made.fault).empty());
    }
}

}  // namespace
}  // namespace personal_test
