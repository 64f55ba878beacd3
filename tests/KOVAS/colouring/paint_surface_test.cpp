// The paint surface on real pixels: taps and strokes through the magic border, the free
// modality, the outer background, the rubber, the bucket, the drawing kept across the
// background, no stencil support, and missing or damaged files. Touches go through the real
// dispatcher; the drawing texture is read back after each frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>

#include "KOVAS/colouring/KOVAS_MaskedPaintNode.h"
#include "engine/render/TextureCache.h"
#include "tests/KOVAS/colouring/PaintFixture.h"

using engine::core::LogCode;
using kovas::KOVAS_MaskedPaintNode;
using kovas::PaintModalityBorder;
using kovas::PaintModalityBucket;
using kovas::PaintModalityFree;

namespace colouring_test {
namespace {

TEST_F(PaintTest, TapStampsOnceAtThePoint) {
    makeSurface(PaintModalityFree);
    harness_->tap({30.f, 20.f});
    Drawing d = drawing();
    // An 8-pixel stamp centred on the point: columns and rows 26 to 33.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool inside = x >= 26 && x < 34 && y >= 16 && y < 24;
            Color4B expected = inside ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 0, 0};
            ASSERT_EQ(d.at(x, y), expected) << "at " << x << "," << y;
        }
    // Later frames add nothing.
    harness_->step(3);
    EXPECT_EQ(drawing().bytes(), d.bytes());
}

struct StrokeCase {
    const char* name;
    std::vector<kovas::enPaintModality> modalities;  // set in this order
    Vec2 from, to;
    std::set<Area> allowed;   // where paint may land
    std::set<Area> required;  // where some paint must land
};

const StrokeCase kStrokeCases[] = {
    {"BorderKeepsTheStrokeInTheShapeItBeganIn",
     {PaintModalityBorder},
     PaintTest::kInLeft,
     PaintTest::kInRight,
     {Area::Left},
     {Area::Left}},
    {"BorderFromTheOtherSide",
     {PaintModalityBorder},
     PaintTest::kInRight,
     PaintTest::kInLeft,
     {Area::Right},
     {Area::Right}},
    {"FreeCrossesTheOutline",
     {PaintModalityFree},
     PaintTest::kInLeft,
     PaintTest::kInRight,
     {Area::Left, Area::Outline, Area::Right},
     {Area::Left, Area::Outline, Area::Right}},
    {"BorderOnTheOuterBackgroundPaintsAroundTheShapes",
     {PaintModalityBorder},
     {2.f, 36.f},
     {62.f, 36.f},
     {Area::Outer},
     {Area::Outer}},
    {"BorderStartedOnTheOutlineRightAfterFreeDrawsNothing",
     {PaintModalityFree, PaintModalityBorder},
     PaintTest::kOnLine,
     PaintTest::kInRight,
     {},
     {}},
};

class StrokeTable : public PaintTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(StrokeTable, PaintLandsOnlyWhereTheModalityAllows) {
    const StrokeCase& c = GetParam();
    makeSurface(c.modalities.front());
    for (auto m : c.modalities)
        surface_->setPaintModality(m);
    harness_->drag(c.from, c.to, 12);
    Drawing d = drawing();
    std::set<Area> seen;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!d.painted(x, y)) continue;
            Area area = windowArea(x, y);
            seen.insert(area);
            ASSERT_TRUE(c.allowed.count(area)) << "paint at " << x << "," << y;
        }
    for (Area a : c.required)
        EXPECT_TRUE(seen.count(a)) << "no paint in area " << static_cast<int>(a);
}

INSTANTIATE_TEST_SUITE_P(Strokes, StrokeTable, ::testing::ValuesIn(kStrokeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, ASecondTouchInAnotherShapeMovesTheBorderThere) {
    makeSurface(PaintModalityBorder);
    harness_->drag(kInLeft, kInRight, 12);
    harness_->drag(kInRight, kInLeft, 12);
    Drawing d = drawing();
    bool left = false, right = false;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!d.painted(x, y)) continue;
            Area a = windowArea(x, y);
            ASSERT_TRUE(a == Area::Left || a == Area::Right) << "paint at " << x << "," << y;
            (a == Area::Left ? left : right) = true;
        }
    EXPECT_TRUE(left && right);
    // A stroke begun on the outline keeps the last shape's border.
    surface_->clearPaint();
    harness_->drag(kOnLine, kInLeft, 12);
    Drawing after = drawing();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (after.painted(x, y)) {
                ASSERT_EQ(windowArea(x, y), Area::Right);
            }
        }
}

struct RubberCase {
    const char* name;
    std::uint8_t brushAlpha;
};

const RubberCase kRubberCases[] = {{"Opaque", 255}, {"Half", 128}, {"Quarter", 64}, {"Clear", 0}};

class RubberTable : public PaintTest, public ::testing::WithParamInterface<RubberCase> {};

TEST_P(RubberTable, WipesTheColourOutWhereverTheBrushReaches) {
    makeSurface(PaintModalityFree);
    harness_->tap({30.f, 20.f});
    writePicture("rubber.png", squareBrush(8, GetParam().brushAlpha));
    ASSERT_TRUE(surface_->setBrushTexture("rubber.png"));
    surface_->setBrushColor({255, 255, 255, 255});
    surface_->setBrushRubber(true);
    harness_->tap({30.f, 20.f});
    Color4B left = drawing().at(30, 20);
    // However faint the brush picture, where it reaches nothing of the red is left; where it
    // is clear the red stays whole.
    const int keep = GetParam().brushAlpha == 0 ? 255 : 0;
    EXPECT_NEAR(left.r, keep, 1);
    EXPECT_NEAR(left.a, keep, 1);
    EXPECT_EQ(left.g, 0);
    EXPECT_EQ(left.b, 0);

    // Rubber off paints again; so does a new brush picture with the rubber still on.
    surface_->setBrushRubber(false);
    surface_->setBrushTexture("square.png");
    surface_->setBrushColor({0, 0, 255, 255});
    harness_->tap({30.f, 20.f});
    EXPECT_EQ(drawing().at(30, 20), (Color4B{0, 0, 255, 255}));
    surface_->setBrushRubber(true);
    ASSERT_TRUE(surface_->setBrushTexture("rubber.png"));
    surface_->setBrushColor({0, 255, 0, 255});
    harness_->tap({30.f, 20.f});
    EXPECT_NEAR(drawing().at(30, 20).g, GetParam().brushAlpha, 1)
        << "a new brush picture paints normally";
}

// A stroke painted with a soft brush and rubbed out along the same path with the same brush
// leaves nothing: no ring of the old colour where the soft edges overlapped.
TEST_F(PaintTest, RubbingOutAStrokeLeavesNoHalo) {
    makeSurface(PaintModalityFree);
    constexpr int kSide = 16;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float dx = x + 0.5f - kSide / 2.f, dy = y + 0.5f - kSide / 2.f;
            const float fall = std::max(0.f, 1.f - std::sqrt(dx * dx + dy * dy) / (kSide / 2.f));
            rgba.insert(rgba.end(), {255, 255, 255, static_cast<std::uint8_t>(255.f * fall)});
        }
    engine::render::Image soft;
    soft.initWithRawData(rgba.data(), kSide, kSide);
    writePicture("soft.png", soft);
    ASSERT_TRUE(surface_->setBrushTexture("soft.png"));
    surface_->setBrushColor({255, 0, 0, 255});
    harness_->drag({12.f, 24.f}, {52.f, 24.f}, 12);
    ASSERT_GT(drawing().at(32, 24).a, 200);
    surface_->setBrushRubber(true);
    harness_->drag({12.f, 24.f}, {52.f, 24.f}, 12);
    const Drawing d = drawing();
    int most = 0, mx = 0, my = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (d.at(x, y).a > most) most = d.at(x, y).a, mx = x, my = y;
    // A trace a child cannot see at all may stay where the brush barely touched.
    EXPECT_LE(most, 3) << "alpha " << most << " left at " << mx << "," << my;
}

INSTANTIATE_TEST_SUITE_P(Alphas, RubberTable, ::testing::ValuesIn(kRubberCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, BucketFillsExactlyTheRegionsPixels) {
    makeSurface(PaintModalityBucket);
    surface_->setBrushColor({0, 0, 255, 255});
    harness_->tap(kInRight);
    Drawing d = drawing();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Color4B expected =
                windowArea(x, y) == Area::Right ? Color4B{0, 0, 255, 255} : Color4B{0, 0, 0, 0};
            ASSERT_EQ(d.at(x, y), expected) << "at " << x << "," << y;
        }
    // The outline and the outer background fill nothing; clearing leaves nothing behind.
    harness_->tap(kOnLine);
    harness_->tap({2.f, 2.f});
    EXPECT_EQ(drawing().bytes(), d.bytes());
    surface_->clearPaint();
    harness_->step(2);
    EXPECT_TRUE(drawing().isEmpty());
}

TEST_F(PaintTest, BackgroundThenForegroundBringsTheDrawingBack) {
    makeSurface(PaintModalityFree);
    harness_->drag({14.f, 14.f}, {50.f, 34.f}, 8);
    // A half-transparent brush leaves half-covered pixels, the hard case of the file.
    writePicture("soft.png", squareBrush(8, 100));
    ASSERT_TRUE(surface_->setBrushTexture("soft.png"));
    surface_->setBrushColor({200, 120, 40, 255});
    harness_->drag({14.f, 34.f}, {50.f, 14.f}, 8);
    Drawing before = drawing();

    surface_->saveRenderTexture();
    std::string file = harness_->writableFolder() + "/" + KOVAS_MaskedPaintNode::kDrawingFile;
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(drawing().isEmpty()) << "the drawing is emptied once saved";

    surface_->loadRenderTexture();
    harness_->step();
    Drawing after = drawing();
    // The file holds straight colour; the drawing holds it multiplied by alpha. Opaque and
    // empty pixels come back exactly, half-covered ones with their alpha exact and each colour
    // channel within one step of 255, from rounding on the way out and back in.
    int translucent = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Color4B b = before.at(x, y), a = after.at(x, y);
            ASSERT_EQ(a.a, b.a) << "at " << x << "," << y;
            if (b.a == 255 || b.a == 0) {
                ASSERT_EQ(a, b) << "at " << x << "," << y;
                continue;
            }
            ++translucent;
            ASSERT_LE(std::abs(a.r - b.r), 1) << "at " << x << "," << y;
            ASSERT_LE(std::abs(a.g - b.g), 1) << "at " << x << "," << y;
            ASSERT_LE(std::abs(a.b - b.b), 1) << "at " << x << "," << y;
        }
    EXPECT_GT(translucent, 0) << "the stroke left no half-covered pixel to check";
    EXPECT_EQ(log_.problems(), 0u);
}

TEST_F(PaintTest, WithoutStencilsTheSurfaceStillPaintsFreely) {
    KOVAS_MaskedPaintNode::forceStencilUnsupported(true);
    EXPECT_FALSE(KOVAS_MaskedPaintNode::detectStencilSupport());
    makeSurface(PaintModalityFree, KOVAS_MaskedPaintNode::detectStencilSupport());
    harness_->drag(kInLeft, kInRight, 12);
    Drawing d = drawing();
    std::set<Area> seen;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (d.painted(x, y)) seen.insert(windowArea(x, y));
    EXPECT_EQ(seen, (std::set<Area>{Area::Left, Area::Outline, Area::Right}));
    KOVAS_MaskedPaintNode::forceStencilUnsupported(false);
    EXPECT_TRUE(KOVAS_MaskedPaintNode::detectStencilSupport());
}

// --- Bad input ------------------------------------------------------------------------------

TEST_F(PaintTest, MissingOutlinePictureLeavesAUsableSurface) {
    surface_ = KOVAS_MaskedPaintNode::create(true);
    ASSERT_NE(surface_, nullptr);
    surface_->setImageToPaint("no_such_picture.png");
    EXPECT_GE(log_.count(LogCode::AssetMissing), 1u);
    EXPECT_EQ(surface_->getPictureSprite(), nullptr);
    surface_->setPaintModality(PaintModalityFree);
    surface_->setBrushTexture("square.png");
    surface_->setBrushDimension(100.f);
    surface_->setBrushColor({255, 0, 0, 255});
    scene_->addChild(surface_);
    harness_->tap({30.f, 20.f});
    EXPECT_EQ(drawing().at(30, 20), (Color4B{255, 0, 0, 255}));
    // The border and the bucket find no region and draw nothing, without failing.
    surface_->setPaintModality(PaintModalityBucket);
    harness_->tap({40.f, 20.f});
    surface_->setPaintModality(PaintModalityBorder);
    harness_->drag({40.f, 20.f}, {50.f, 20.f}, 4);
    EXPECT_EQ(drawing().at(45, 20).a, 0);
}

TEST_F(PaintTest, MissingBrushPictureKeepsTheBrushAndStillPaints) {
    // Nothing but the test pictures on the search path: no brush pictures at all.
    engine::storage::FileUtils::getInstance().setSearchPaths({pictures_.path()});
    surface_ = KOVAS_MaskedPaintNode::create(true);
    ASSERT_NE(surface_, nullptr);
    EXPECT_GE(log_.count(LogCode::AssetMissing), 1u);
    surface_->setImageToPaint("outline.png");
    surface_->setImagePosition(kPicturePosition);
    surface_->setPaintModality(PaintModalityFree);
    surface_->setBrushPredefinedType(kovas::KOVAS_Brush_Type_2);
    EXPECT_EQ(surface_->getPaintNode()->getTexture(), nullptr);
    surface_->setBrushColor({0, 255, 0, 255});
    scene_->addChild(surface_);
    harness_->tap({30.f, 20.f});
    EXPECT_EQ(drawing().at(30, 20), (Color4B{0, 255, 0, 255}));

    ASSERT_TRUE(surface_->setBrushTexture("square.png"));
    auto* square = surface_->getPaintNode()->getTexture();
    EXPECT_FALSE(surface_->setBrushTexture("no_such_brush.png"));
    EXPECT_EQ(surface_->getPaintNode()->getTexture(), square);
}

TEST_F(PaintTest, DamagedDrawingFileGivesTheDrawingBackFromTheHistory) {
    makeSurface(PaintModalityFree);
    harness_->tap({30.f, 20.f});
    harness_->step();
    surface_->saveRenderTexture();
    std::string file = harness_->writableFolder() + "/" + KOVAS_MaskedPaintNode::kDrawingFile;
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << "\x89PNG\r\n\x1a\n broken"; }
    surface_->loadRenderTexture();
    harness_->step(2);
    EXPECT_EQ(drawing().at(30, 20).a, 255) << "the tap is back";
    EXPECT_GE(log_.count(LogCode::AssetDecodeFailed), 1u);
    // Painting goes on.
    harness_->tap({10.f, 10.f});
    EXPECT_EQ(drawing().at(10, 10).a, 255);
}

TEST_F(PaintTest, UnwritableDrawingFileIsLoggedAndTheDrawingStays) {
    makeSurface(PaintModalityFree);
    harness_->tap({30.f, 20.f});
    Drawing before = drawing();
    // A plain file where the folder should be: nothing can be written below it.
    std::string blocker = harness_->writableFolder() + "/blocker";
    { std::ofstream(blocker) << "x"; }
    engine::storage::FileUtils::getInstance().setWritablePath(blocker + "/drawings/");
    surface_->saveRenderTexture();
    EXPECT_GE(log_.count(LogCode::FileWriteFailed), 1u);
    harness_->step();
    EXPECT_EQ(drawing().bytes(), before.bytes());
}

}  // namespace
}  // namespace colouring_test
