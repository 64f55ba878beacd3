// A loose piece must stand out from whatever lies under it. The scatter may put a piece
// anywhere in the window, so every pixel of the page without its pieces (backdrop, scene,
// board, buttons) is a place a piece's rim may lie on; each theme's worst place is measured
// against the rim colours read back from the built piece pictures. The ink line is also
// checked to come out 2 to 3 px wide on the three window shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"
#include "jigsaw/PieceRim.h"
#include "tests/game/puzzle/PuzzlePageFixture.h"

namespace puzzle_test {
namespace {

// Below 3:1 a line no longer separates shapes for a child's eye.
constexpr double kLeastContrast = 3.0;

double channel(std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const std::uint8_t* rgb) {
    return 0.2126 * channel(rgb[0]) + 0.7152 * channel(rgb[1]) + 0.0722 * channel(rgb[2]);
}

double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The least favourable colours of a piece's rim: the lightest pixel of its ink line and the
// darkest of its pale line, found from the picture's own alpha as the cutter found them.
struct RimTones {
    double inkLuminance = 0.0;
    double paleLuminance = 1.0;
    int inkPixels = 0, palePixels = 0;
};

void readRimTones(const engine::render::Image& piece, RimTones& tones) {
    const int w = piece.getWidth(), h = piece.getHeight();
    const std::uint8_t* rgba = piece.getData();
    const auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h &&
               rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] != 0;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!inside(x, y)) continue;
            int ring = 1;
            while (ring <= jigsaw::PieceRim::kWidth && inside(x - ring, y) && inside(x + ring, y) &&
                   inside(x, y - ring) && inside(x, y + ring))
                ++ring;
            const double l = luminance(rgba + (static_cast<std::size_t>(y) * w + x) * 4);
            if (ring <= jigsaw::PieceRim::kInkWidth) {
                tones.inkLuminance = std::max(tones.inkLuminance, l);
                ++tones.inkPixels;
            } else if (ring == jigsaw::PieceRim::kWidth) {
                tones.paleLuminance = std::min(tones.paleLuminance, l);
                ++tones.palePixels;
            }
        }
}

TEST_F(PuzzlePageTest, EveryPiecesRimStandsOutWhereverTheScatterPutsIt) {
    for (int theme = 1; theme <= 9; ++theme) {
        SCOPED_TRACE(theme);
        start({1280, 800});
        game::puzzlePageLayer* page = openReady(theme);
        ASSERT_NE(page, nullptr);
        ASSERT_FALSE(page->getPieces().empty());
        RimTones tones;
        for (std::size_t k = 1; k <= page->getPieces().size(); ++k) {
            engine::render::Image piece;
            const std::string file = std::to_string(theme) + "_" + std::to_string(k) + ".png";
            ASSERT_TRUE(piece.initWithFile(
                engine::storage::FileUtils::getInstance().fullPathForFilename(file)))
                << file;
            readRimTones(piece, tones);
        }
        ASSERT_GT(tones.inkPixels, 0);
        ASSERT_GT(tones.palePixels, 0);

        for (Piece* piece : page->getPieces())
            piece->setVisible(false);
        h().step();
        const engine::render::Image shot = h().screenshot();
        const std::uint8_t* rgba = shot.getData();
        const std::size_t count = static_cast<std::size_t>(shot.getWidth()) * shot.getHeight();
        double worst = 1e9, worstInk = 1e9;
        std::size_t inkAlone = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const double under = luminance(rgba + i * 4);
            const double ink = contrast(tones.inkLuminance, under);
            worst = std::min(worst, std::max(ink, contrast(tones.paleLuminance, under)));
            worstInk = std::min(worstInk, ink);
            if (ink >= kLeastContrast) ++inkAlone;
        }
        std::printf(
            "theme %d: rim against the page at worst %.2f:1 (ink line alone %.2f:1, "
            "ink alone at least %.1f:1 on %.1f %% of the window)\n",
            theme, worst, worstInk, kLeastContrast, 100.0 * inkAlone / count);
        EXPECT_GE(worst, kLeastContrast);
    }
}

struct RimWindow {
    const char* name;
    engine::core::Size window;
};

class RimWidth : public PuzzlePageTest, public ::testing::WithParamInterface<RimWindow> {};

TEST_P(RimWidth, TheInkLineIsTwoToThreePixelsOnTheScreen) {
    for (int theme = 1; theme <= 9; ++theme) {
        SCOPED_TRACE(theme);
        start(GetParam().window);
        game::puzzlePageLayer* page = open(theme);
        ASSERT_NE(page, nullptr);
        ASSERT_FALSE(page->getPieces().empty());
        const float onScreen = jigsaw::PieceRim::kInkWidth * page->getPieces().front()->getScale();
        EXPECT_GE(onScreen, 2.f);
        EXPECT_LE(onScreen, 3.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RimWidth,
                         ::testing::Values(RimWindow{"4x3", {1024, 768}},
                                           RimWindow{"16x10", {1280, 800}},
                                           RimWindow{"18x9", {1440, 720}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace puzzle_test
