// The stencil clipping node on real pixels: normal and inverted, with and without an alpha
// threshold, empty and missing stencils, nesting, no stencil support, and a clipper that is
// never in the graph visited by hand inside a render texture.
#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

using engine::core::Color4B;
using engine::render::Texture2D;
using engine::scene::ClippingNode;
using engine::scene::LayerColor;
using engine::scene::Node;
using engine::scene::RenderTexture;
using engine::scene::Sprite;

namespace tests {
namespace {

// Draws a red layer through a ClippingNode and compares the resulting pixels with a picture worked
// out from a table row. A row picks the stencil, threshold, inversion and reported stencil
// support; makeStencil turns it into a node and expectedFor into the picture. Two parameterized
// tests feed the same rows through two paths, the scene graph and a hand-made visit inside a
// render texture, so both must clip alike. A separate test nests two clippers and then draws again
// under the outer one.
enum class Stencil { HalfOpaqueSprite, EmptyNode, None };

struct ClipCase {
    const char* name;
    Stencil stencil;
    float threshold;
    bool inverted;
    // Passed to the device before the clipper is built or drawn, so a row can test the fallback
    // even on a machine that has a stencil buffer.
    bool stencilUnsupported;
    // Where the red children show: x0, y0, x1, y1 (an empty box for nothing); `outside`
    // flips it to "everywhere but there".
    int red[4];
    bool outside;
};

// The stencil is an 8x8 sprite at (10, 10) whose left half is opaque and right half clear.
const ClipCase kClipCases[] = {
    {"WholeQuadCountsWithoutThreshold",
     Stencil::HalfOpaqueSprite,
     1.f,
     false,
     false,
     {10, 10, 18, 18},
     false},
    {"ThresholdDropsTheClearHalf",
     Stencil::HalfOpaqueSprite,
     .05f,
     false,
     false,
     {10, 10, 14, 18},
     false},
    {"InvertedShowsEverythingElse",
     Stencil::HalfOpaqueSprite,
     .05f,
     true,
     false,
     {10, 10, 14, 18},
     true},
    {"EmptyStencilShowsNothing", Stencil::EmptyNode, .05f, false, false, {0, 0, 0, 0}, false},
    {"EmptyStencilInvertedShowsEverything",
     Stencil::EmptyNode,
     .05f,
     true,
     false,
     {0, 0, 0, 0},
     true},
    {"NoStencilShowsNothing", Stencil::None, .05f, false, false, {0, 0, 0, 0}, false},
    {"WithoutStencilSupportChildrenAreUnclipped",
     Stencil::HalfOpaqueSprite,
     .05f,
     false,
     true,
     {0, 0, 0, 0},
     true},
};

// A null result is a valid case here: it goes straight into ClippingNode::create and stands for a
// clipper without a stencil.
Node* makeStencil(Stencil kind) {
    if (kind == Stencil::None) return nullptr;
    if (kind == Stencil::EmptyNode) return Node::create();
    Picture mask(8, 8, {255, 255, 255, 255});
    // The end corner is exclusive, so columns 4 to 7 turn clear. With the sprite at x = 10 the
    // opaque half covers x 10 to 13, which is the {10, 10, 14, 18} box in the table.
    mask.fill(4, 0, 8, 8, {0, 0, 0, 0});
    Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithImage(mask.toImage()));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(10, 10);
    return sprite;
}

// Paints the background first and the box over it, swapping the two colours for `outside`. An
// empty box paints nothing, so {0, 0, 0, 0} gives an all-black picture, or an all-red one with
// `outside` set.
Picture expectedFor(const ClipCase& c, int width, int height) {
    Picture expected(width, height, c.outside ? kRed : kBlack);
    expected.fill(c.red[0], c.red[1], c.red[2], c.red[3], c.outside ? kBlack : kRed);
    return expected;
}

class ClippingTest : public RenderFixture, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClippingTest, ChildrenShowOnlyWhereTheStencilSays) {
    const ClipCase& c = GetParam();
    renderer_->getDevice().forceStencilUnsupported(c.stencilUnsupported);
    ClippingNode* clipper = ClippingNode::create(makeStencil(c.stencil));
    clipper->setAlphaThreshold(c.threshold);
    clipper->setInverted(c.inverted);
    // Created without a size, the layer has to cover the whole window, because the inverted rows
    // expect red right up to the edges.
    clipper->addChild(LayerColor::create({255, 0, 0, 255}));
    scene_->addChild(clipper);
    step();
    expectPicture(expectedFor(c, kWidth, kHeight), window());
}

TEST_P(ClippingTest, SameInsideARenderTextureWithoutEverJoiningTheGraph) {
    const ClipCase& c = GetParam();
    renderer_->getDevice().forceStencilUnsupported(c.stencilUnsupported);
    // No parent holds this clipper, so the RefPtr keeps its own reference to it through the visit.
    engine::core::RefPtr<ClippingNode> clipper(ClippingNode::create(makeStencil(c.stencil)));
    clipper->setAlphaThreshold(c.threshold);
    clipper->setInverted(c.inverted);
    clipper->addChild(LayerColor::create({255, 0, 0, 255}, 32, 24));
    // Clipping needs stencil bits in the target being drawn to, and D24S8 gives the texture its
    // own.
    RenderTexture* target = RenderTexture::create(32, 24, RenderTexture::DepthStencil::D24S8);
    ASSERT_TRUE(target);
    target->beginWithClear(0, 0, 0, 1);
    // Has to stay between beginWithClear and end, which direct the drawing into the texture
    // instead of the window.
    clipper->visit(*renderer_, engine::core::Mat4::identity(), 0);
    target->end();
    expectPicture(expectedFor(c, 32, 24), target->newImage(), "texture");
}

INSTANTIATE_TEST_SUITE_P(Cases, ClippingTest, ::testing::ValuesIn(kClipCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ClippingNestTest = RenderFixture;

// The outer square covers x and y 10 to 30, the inner one x 20 to 40 and y 0 to 20. They share x
// 20 to 30 and y 10 to 20, which is the red box expected below.
TEST_F(ClippingNestTest, NestedClipsShowTheIntersectionAndTheOuterClipComesBack) {
    auto square = [](float x, float y, float size) {
        // A single white texel scaled by `size` gives a square of that many pixels a side, fully
        // opaque, so no alpha threshold has to be set.
        Sprite* s = Sprite::createWithTexture(
            Texture2D::createWithImage(Picture::solid(1, 1, {255, 255, 255, 255})));
        s->setAnchorPoint({0, 0});
        s->setPosition(x, y);
        s->setScale(size);
        return s;
    };
    ClippingNode* outer = ClippingNode::create(square(10, 10, 20));  // [10, 30)
    ClippingNode* inner = ClippingNode::create(square(20, 0, 20));   // [20, 40)
    inner->addChild(LayerColor::create({255, 0, 0, 255}));
    outer->addChild(inner);
    // Drawn after the inner clip ended: only the outer one applies.
    outer->addChild(LayerColor::create({0, 255, 0, 255}, 14, 14));
    scene_->addChild(outer);
    step();
    // The green layer spans 0 to 14 on both axes, but the outer clip cuts off what lies below 10,
    // leaving 10 to 14. Green outside that box would mean the outer clip was lost when the inner
    // one ended.
    expectPicture(Picture(kWidth, kHeight, kBlack)
                      .fill(20, 10, 30, 20, kRed)
                      .fill(10, 10, 14, 14, {0, 255, 0, 255}),
                  window());
}

}  // namespace
}  // namespace tests
