// Drawing again only what changed: a pulsing button redraws inside its own box and leaves every
// other pixel alone, a still frame draws and shows nothing, and whatever changes (a move over
// other pictures, a reorder, a removal, a fade, new texels, a clip, a resized window, a page
// change with a 3D flip, a lost context) leaves the window exactly as a whole redraw would.
#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/render/GpuResourceRegistry.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/transitions/TransitionFlipAngular.h"
#include "engine/text/Label.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/WholeRedraw.h"

using engine::render::PixelBox;
using engine::render::Texture2D;
using engine::scene::Director;
using engine::scene::Sprite;

namespace tests {
namespace {

// Every pixel a different colour, so a stale or shifted pixel shows.
engine::render::Image patternedPicture(int width, int height) {
    // For pictures up to 64 by 48 the products stay within a byte: x = 63 gives red 252 and y = 47
    // gives green 235. Red and green together therefore name one pixel. A larger picture would
    // wrap round and repeat colours.
    Picture picture(width, height, kBlack);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.at(x, y) = {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5),
                                static_cast<std::uint8_t>((x * y) % 256), 255};
    return picture.toImage();
}

// What the changes act on.
struct PartialNodes {
    engine::scene::Scene* scene = nullptr;
    Sprite* red = nullptr;  // over the green one's right half
    Sprite* green = nullptr;
    engine::text::Label* label = nullptr;
    engine::scene::ClippingNode* clipper = nullptr;
};

// Puts overlapping sprites, a label and a clipped sprite over a patterned background that fills
// the window, so a box cleared or drawn wrongly shows against its surroundings. Tests change the
// scene through nodes_, step, and compare the window with a whole redraw.
class PartialRedrawTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        nodes_.scene = scene_;
        Sprite* background = Sprite::createWithTexture(
            Texture2D::createWithImage(patternedPicture(kWidth, kHeight)));
        background->setAnchorPoint({0, 0});
        scene_->addChild(background, -1);
        nodes_.green = placed(Picture::solid(10, 10, kGreen), 6, 6);
        // Red covers x 11 to 21 and y 8 to 18, green 6 to 16 both ways, so they share x 11 to 16
        // and y 8 to 16. A change to either one has to draw the other again there.
        nodes_.red = placed(Picture::solid(10, 10, kRed), 11, 8);
        nodes_.label = engine::text::Label::createWithSystemFont("a", "dummy", 10);
        ASSERT_TRUE(nodes_.label);
        nodes_.label->setPosition(30, 38);
        scene_->addChild(nodes_.label);
        nodes_.clipper = engine::scene::ClippingNode::create();
        nodes_.clipper->setStencil(engine::scene::LayerColor::create(kRed, 6, 6));
        // Not added to the scene, because the clipper is its parent. The 6x6 stencil is smaller
        // than the 12x12 sprite, so moving or inverting the stencil changes which blue pixels
        // show.
        nodes_.clipper->addChild(placed(Picture::solid(12, 12, kBlue), 0, 0, false));
        nodes_.clipper->setPosition(48, 4);
        scene_->addChild(nodes_.clipper);
        // The tests start from a picture already on show: the still-frame test expects empty
        // damage from its very first step.
        step();
        step();
    }

    // Places the sprite by its bottom-left corner, so x and y are the first pixels it covers. With
    // add false the sprite comes back without a parent and the caller has to give it one.
    Sprite* placed(const engine::render::Image& image, float x, float y, bool add = true) {
        Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithImage(image));
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(x, y);
        if (add) scene_->addChild(sprite);
        return sprite;
    }

    // The window after this frame against the whole scene drawn again.
    void expectSameAsWholeRedraw(const std::string& what) {
        // Copied before the whole redraw, so that the second drawing cannot replace the picture
        // being judged.
        const Picture partly(window());
        expectPicture(Picture(testsupport::wholeRedraw(*renderer_)), partly.toImage(), what);
    }

    PartialNodes nodes_;
};

TEST_F(PartialRedrawTest, APulsingButtonRedrawsOnlyInsideItsBoxAndMatchesAWholeRedraw) {
    using namespace engine::actions;
    // 8x8 around (44, 24), up to 10x10 at the pulse's largest.
    Sprite* button = placed(Picture::solid(8, 8, {255, 255, 0, 255}), 44, 24);
    // placed() anchors at the corner; anchored at its centre the button grows evenly to all sides,
    // from 40..48 to 39..49 across.
    button->setAnchorPoint({0.5f, 0.5f});
    button->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.25f, 1.25f), ScaleTo::create(0.25f, 1.f)})));
    step();
    // Half the largest size is 5, and one more pixel is allowed for edges: the box runs from (38,
    // 18) to (50, 30), upper ends excluded, which is 144 of the window's 3072 pixels.
    const PixelBox buttonBox{44 - 5 - 1, 24 - 5 - 1, 44 + 5 + 1, 24 + 5 + 1};
    // One pulse lasts half a second, about 30 frames, so 40 frames see it grow, shrink and start
    // again.
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Picture before(window());
        step();
        const engine::render::Damage& damage = renderer_->getLastDamage();
        ASSERT_FALSE(damage.whole);
        ASSERT_FALSE(damage.boxes.empty());
        // A box equals its intersection with the button's box only when it lies wholly inside it.
        for (const PixelBox& box : damage.boxes)
            EXPECT_EQ(box.intersection(buttonBox), box);
        EXPECT_LE(renderer_->getLastFrameStats().redrawnPixels, buttonBox.area());
        // Outside the button's box the window's pixels are the last frame's.
        const Picture after(window());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!PixelBox{x, y, x + 1, y + 1}.intersects(buttonBox)) {
                    // An assertion instead of an expectation, so one bad frame stops at its first
                    // wrong pixel and does not report thousands.
                    ASSERT_EQ(after.at(x, y), before.at(x, y)) << x << "," << y;
                }
        // What the window itself was given is the kept picture.
        const std::vector<std::uint8_t> shown =
            renderer_->readPixels(nullptr, 0, 0, kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Four bytes a pixel, row after row: pixel (3, 2) starts at byte (2 * 64 + 3) * 4
                // = 524.
                const std::uint8_t* p = &shown[(static_cast<std::size_t>(y) * kWidth + x) * 4];
                ASSERT_EQ(Color4B(p[0], p[1], p[2], p[3]), after.at(x, y)) << x << "," << y;
            }
        // This draws everything between two frames, yet the next frame must again report only its
        // own boxes, so the comparison may not disturb the record of what changed.
        expectSameAsWholeRedraw("pulse");
    }
}

TEST_F(PartialRedrawTest, AStillFrameDrawsAndShowsNothing) {
    const std::vector<std::uint8_t> shown = renderer_->readPixels(nullptr, 0, 0, kWidth, kHeight);
    for (int frame = 0; frame < 3; ++frame) {
        step();
        EXPECT_TRUE(renderer_->getLastDamage().isEmpty());
        EXPECT_FALSE(renderer_->didChangeWindow());
        EXPECT_EQ(renderer_->getLastFrameStats().redrawnPixels, 0);
        EXPECT_EQ(renderer_->getLastFrameStats().drawCalls, 0u);
    }
    EXPECT_EQ(renderer_->readPixels(nullptr, 0, 0, kWidth, kHeight), shown);
}

// One row of the table below. The table is built before any fixture exists, so apply receives the
// nodes when the test runs and cannot capture them.
struct PartialChange {
    const char* name;
    std::function<void(PartialNodes&)> apply;
};

// Each row must change something inside the window but not all of it: the test refuses both empty
// and whole damage.
const PartialChange kPartialChanges[] = {
    {"MovedOverAnother", [](PartialNodes& n) { n.green->setPosition(14, 12); }},
    {"Reordered", [](PartialNodes& n) { n.green->setLocalZOrder(5); }},
    {"RemovedFromUnderAnother", [](PartialNodes& n) { n.green->removeFromParent(); }},
    {"AddedUnderEverything",
     [](PartialNodes& n) {
         // The background is opaque and fills the window, so the layer at -2 stays hidden behind
         // it while the one at 0 shows above it.
         n.scene->addChild(engine::scene::LayerColor::create(kBlue, 20, 20), -2);
         n.scene->addChild(engine::scene::LayerColor::create(kBlue, 20, 20), 0);
     }},
    {"Hidden", [](PartialNodes& n) { n.red->setVisible(false); }},
    {"Faded", [](PartialNodes& n) { n.red->setOpacity(90); }},
    {"Tinted",
     [](PartialNodes& n) {
         n.red->setColor({0, 128, 255});
     }},
    {"Turned", [](PartialNodes& n) { n.red->setRotation(30); }},
    {"TexelsReplaced",
     [](PartialNodes& n) {
         // Two by two texels of four bytes each, the 16 bytes that updateRegion is given below.
         const std::uint8_t white[4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255};
         // No property of the sprite changes, only its texture. The new texels land at x 8 to 10
         // in the window, left of the red sprite that starts at 11, so they are in plain view.
         n.green->getTexture()->updateRegion(2, 2, 2, 2, white);
     }},
    {"LabelText", [](PartialNodes& n) { n.label->setString("bw"); }},
    {"ClipStencilMoved", [](PartialNodes& n) { n.clipper->getStencil()->setPosition(4, 5); }},
    {"ClipInverted", [](PartialNodes& n) { n.clipper->setInverted(true); }},
};

class PartialRedrawChangeTest : public PartialRedrawTest,
                                public ::testing::WithParamInterface<PartialChange> {};

// The first step must redraw just a part. The second, with nothing changed since, must find no
// damage, which fails if a change is reported again on later frames.
TEST_P(PartialRedrawChangeTest, TheWindowIsWhatAWholeRedrawShows) {
    GetParam().apply(nodes_);
    step();
    EXPECT_FALSE(renderer_->getLastDamage().isEmpty());
    EXPECT_FALSE(renderer_->getLastDamage().whole);
    expectSameAsWholeRedraw("changed");
    step();
    EXPECT_TRUE(renderer_->getLastDamage().isEmpty());
    expectSameAsWholeRedraw("after");
}

INSTANTIATE_TEST_SUITE_P(Changes, PartialRedrawChangeTest, ::testing::ValuesIn(kPartialChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// The move covers 44 points in about 30 frames, so the sprite mostly stands between whole pixels,
// where a box rounded too tightly would leave a trail. The last of the 32 frames check the place
// where it rests.
TEST_F(PartialRedrawTest, AFlightAcrossOtherPicturesLeavesNoTrail) {
    nodes_.green->runAction(engine::actions::MoveTo::create(0.5f, {50, 30}));
    for (int frame = 0; frame < 32; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        step();
        expectSameAsWholeRedraw("flight");
    }
}

// A window resized to half the points' size: the changed boxes are found in its pixels.
TEST_F(PartialRedrawTest, AResizedWindowRedrawsOnlyTheScaledBoxes) {
    // The 64x48 points now take 32x24 pixels from (16, 12), half size: the green sprite at (6, 6),
    // 10 wide, covers pixels 19 to 24 across and 15 to 20 up.
    renderer_->setWindowPicture({16, 12, 32, 24});
    step();
    // After a resize nothing on show is in its right place, so the first frame has to be whole;
    // the frames of the move must be partial again.
    EXPECT_TRUE(renderer_->getLastDamage().whole);
    nodes_.green->runAction(engine::actions::MoveTo::create(0.2f, {30, 20}));
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        step();
        EXPECT_FALSE(renderer_->getLastDamage().whole);
        expectSameAsWholeRedraw("resized");
    }
}

TEST_F(PartialRedrawTest, APageChangeWithAFlipMatchesAWholeRedraw) {
    engine::scene::Scene* next = engine::scene::Scene::create();
    // A layer made without a size fills the window, so the new page has no gap through which the
    // old one could show.
    next->addChild(engine::scene::LayerColor::create({40, 80, 120, 255}));
    Sprite* sprite =
        Sprite::createWithTexture(Texture2D::createWithImage(patternedPicture(16, 16)));
    sprite->setPosition(20, 20);
    next->addChild(sprite);
    Director::getInstance().replaceScene(engine::scene::transitions::TransitionFlipAngular::create(
        0.3f, next, engine::scene::transitions::TransitionFlipAngular::Orientation::LeftOver));
    step();
    // Only the first frame of the change has to be whole. Later ones may choose, as long as the
    // picture is right; 24 frames outlast the 0.3 second flip and so include the new page at rest.
    EXPECT_TRUE(renderer_->getLastDamage().whole);
    for (int frame = 0; frame < 24; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        step();
        expectSameAsWholeRedraw("flip");
    }
}

TEST_F(PartialRedrawTest, ALostContextDrawsTheWholeWindowAgain) {
    auto& registry = engine::render::GpuResourceRegistry::shared();
    // Forgetting comes first, as in a real loss, where the old handles are already void when the
    // new resources are made. No node has changed, so the damage must come from the loss itself.
    registry.forgetAll();
    registry.recreateAll();
    step();
    EXPECT_TRUE(renderer_->getLastDamage().whole);
    expectSameAsWholeRedraw("rebuilt");
}

}  // namespace
}  // namespace tests
