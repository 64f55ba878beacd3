// The nine-slice sprite stretches its middle bands and keeps (or, when too small, shrinks)
// its corners; the batch node's sprites draw in one call.
#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "tests/engine/render/RenderFixture.h"

using engine::core::Color4B;
using engine::core::Size;
using engine::scene::NineSliceSprite;
using engine::scene::Sprite;
using engine::scene::SpriteBatchNode;

namespace tests {
namespace {

struct SliceCase {
    const char* name;
    Size size;
    int bottom, top;  // heights of the blue and red bands as drawn
    // Rows where linear filtering meets the neighbouring band inside the stretched middle:
    // its first and last pixel rows, which are left out of the comparison.
    std::vector<int> mixedRows;
};

class NineSliceTest : public RenderFixture, public ::testing::WithParamInterface<SliceCase> {};

// A 12x12 picture in three horizontal bands, red over green over blue, so columns stretch
// without mixing and the rows show where each band went.
TEST_P(NineSliceTest, CornersKeepTheirSizeAndTheMiddleStretches) {
    const SliceCase& c = GetParam();
    Picture art(12, 12, kGreen);
    art.fill(0, 0, 12, 4, kBlue).fill(0, 8, 12, 12, kRed);
    writePng("panel.png", art.toImage());
    NineSliceSprite* panel = NineSliceSprite::create("panel.png");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getOriginalSize(), Size(12, 12));
    panel->setPreferredSize(c.size);
    panel->setAnchorPoint({0, 0});
    scene_->addChild(panel);
    step();

    int w = static_cast<int>(c.size.width), h = static_cast<int>(c.size.height);
    Picture expected(kWidth, kHeight, kBlack);
    expected.fill(0, 0, w, c.bottom, kBlue)
        .fill(0, c.bottom, w, h - c.top, kGreen)
        .fill(0, h - c.top, w, h, kRed);
    Picture actual(window());
    for (int row : c.mixedRows)
        expected.fill(0, row, w, row + 1, actual.at(0, row));
    expectPicture(expected, window());
}

const SliceCase kSlices[] = {
    {"Stretched", {30, 20}, 4, 4, {4, 15}},
    {"NaturalSize", {12, 12}, 4, 4, {}},
    {"SmallerThanTwoCornersShrinksThem", {4, 4}, 2, 2, {}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, NineSliceTest, ::testing::ValuesIn(kSlices),
                         [](const auto& info) { return std::string(info.param.name); });

using SpriteBatchTest = RenderFixture;

TEST_F(SpriteBatchTest, SpritesOfTheBatchPictureDrawInOneCall) {
    writePng("atlas.png", Picture(8, 4, kRed).fill(4, 0, 8, 4, kGreen).toImage());
    SpriteBatchNode* batch = SpriteBatchNode::create("atlas.png", 50);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->getTexture(),
              engine::render::TextureCache::getInstance().getTextureForKey("atlas.png"));
    for (int i = 0; i < 50; ++i) {
        Sprite* sprite = Sprite::createWithTexture(batch->getTexture(),
                                                   {static_cast<float>(i % 2) * 4, 0, 4, 4});
        sprite->setPosition(static_cast<float>(i), 10);
        batch->addChild(sprite);
    }
    scene_->addChild(batch);
    step();
    EXPECT_EQ(renderer_->getLastFrameStats().drawCalls, 1u);
    EXPECT_EQ(renderer_->getLastFrameStats().quads, 50u);
}

}  // namespace
}  // namespace tests
