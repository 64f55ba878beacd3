// The paint surface as the paint page sets it up, on the first theme's outline picture with the
// real first brush at 1024x768: a stroke begun in the largest shape and dragged out of it stays
// inside, and a bucket tap fills the second largest shape exactly. Both leave a screenshot in
// <build>/test-output/paint/ to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/scene/LayerColor.h"
#include "tests/KOVAS/colouring/PaintFixture.h"
#include "tests/KOVAS/colouring/ReferenceFlood.h"

using kovas::KOVAS_MaskedPaintNode;

namespace colouring_test {
namespace {

constexpr int kW = 1024, kH = 768;

class ThemePaintTest : public PaintTest {
  protected:
    void SetUp() override { start({static_cast<float>(kW), static_cast<float>(kH)}); }
};

// One area of the picture: its size, its rows, and the middle of the longest run of its middle
// row, in window points.
struct Shape {
    int label = 0;
    int pixels = 0;
    int top = 1 << 30, bottom = -1;
    int runLength = 0;
    Vec2 middle;
};

TEST_F(ThemePaintTest, StrokeStaysInItsShapeAndBucketFillsAnother) {
    engine::render::Image picture;
    ASSERT_TRUE(picture.initWithFile(
        engine::storage::FileUtils::getInstance().fullPathForFilename("1_dc.png")));
    ASSERT_EQ(picture.getWidth(), kW);
    ASSERT_EQ(picture.getHeight(), kH);
    ReferenceFlood areas({picture.getData(), picture.getData() + picture.getDataLength()}, kW, kH);
    int outer = areas.touch(1, kH - 1);
    std::map<int, Shape> shapes;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * kW + x;
            int label = areas.grid[i] != 0 ? areas.grid[i] : areas.touch(x, y);
            if (label == 0 || label == outer) continue;
            Shape& s = shapes[label];
            s.label = label;
            ++s.pixels;
            s.top = std::min(s.top, y);
            s.bottom = std::max(s.bottom, y);
        }
    std::vector<Shape> bySize;
    for (auto& [label, s] : shapes) {
        int row = (s.top + s.bottom) / 2;
        for (int x = 0; x < kW;) {
            int end = x;
            while (end < kW && areas.grid[static_cast<std::size_t>(row) * kW + end] == label)
                ++end;
            if (end - x > s.runLength) {
                s.runLength = end - x;
                s.middle = {static_cast<float>((x + end) / 2) + .5f,
                            static_cast<float>(kH - 1 - row) + .5f};
            }
            x = std::max(end, x + 1);
        }
        bySize.push_back(s);
    }
    ASSERT_GE(bySize.size(), 2u);
    std::sort(bySize.begin(), bySize.end(),
              [](const Shape& a, const Shape& b) { return a.pixels > b.pixels; });
    const Shape& stroked = bySize[0];
    const Shape& filled = bySize[1];
    auto labelAt = [&](int x, int y) {
        return areas.grid[static_cast<std::size_t>(kH - 1 - y) * kW + x];
    };

    scene_->addChild(engine::scene::LayerColor::create({255, 246, 224, 255}));
    surface_ = KOVAS_MaskedPaintNode::create(KOVAS_MaskedPaintNode::detectStencilSupport());
    ASSERT_NE(surface_, nullptr);
    ASSERT_TRUE(surface_->isStencilSupported());
    surface_->setImageToPaint("1_dc.png");
    surface_->setImageScale(1.f);
    surface_->setImagePosition({0.f, 0.f});
    surface_->setPaintModality(kovas::PaintModalityFree);
    surface_->setPaintModality(kovas::PaintModalityBorder);
    surface_->setBrushPredefinedType(kovas::KOVAS_Brush_Type_1);
    surface_->setBrushDimension(50.f);
    surface_->setBrushColor({230, 57, 70, 255});
    scene_->addChild(surface_);
    harness_->step();

    // Zigzags from the middle of the shape out over its outlines and the shapes around it.
    float reach = static_cast<float>(stroked.runLength);
    harness_->drag(stroked.middle, {stroked.middle.x + reach, stroked.middle.y + 120.f}, 20);
    harness_->drag(stroked.middle, {stroked.middle.x - reach, stroked.middle.y - 160.f}, 20);
    harness_->drag(stroked.middle, {stroked.middle.x + reach / 2, stroked.middle.y - 220.f}, 20);
    Drawing d = drawing();
    int inside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!d.painted(x, y)) continue;
            ASSERT_EQ(labelAt(x, y), stroked.label)
                << "paint outside the shape at " << x << "," << y;
            ++inside;
        }
    EXPECT_GT(inside, 1000);
    keepScreenshot("stroke_inside_region");

    surface_->setPaintModality(kovas::PaintModalityBucket);
    surface_->setBrushColor({92, 191, 58, 255});
    harness_->tap(filled.middle);
    Drawing after = drawing();
    const Color4B green{92, 191, 58, 255};
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Color4B expected = labelAt(x, y) == filled.label ? green : d.at(x, y);
            if (after.at(x, y) == expected) continue;
            if (wrong++ == 0) ADD_FAILURE() << "first wrong pixel at " << x << "," << y;
        }
    EXPECT_EQ(wrong, 0);
    keepScreenshot("bucket_fill");
    EXPECT_EQ(log_.problems(), 0u);
}

}  // namespace
}  // namespace colouring_test
