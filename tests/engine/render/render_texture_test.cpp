// Render textures on real pixels: what is drawn is what is saved, nesting restores the
// enclosing target, a save queued before a clear keeps the content from before it, a visit
// inside uses the local transform, the node shows its picture upright, and a semi-transparent
// picture survives the PNG round trip.
#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

using engine::core::Color4B;
using engine::core::Mat4;
using engine::render::Image;
using engine::render::Texture2D;
using engine::scene::LayerColor;
using engine::scene::Node;
using engine::scene::RenderTexture;
using engine::scene::Sprite;

namespace tests {
namespace {

// Draws into render textures by visiting nodes by hand between begin and end, then compares the
// texture, the saved file or the window with an expected picture. Drawing and saving are separate
// steps: saveToFile queues its work, and the file is read only after renderer_->render() has run
// the queue. square makes the small sprites that are drawn, and readFile decodes a saved picture
// from the test's folder for comparison.
class RenderTextureTest : public RenderFixture {
  protected:
    Sprite* square(Color4B color, float x, float y, int size = 4) {
        Sprite* s = Sprite::createWithTexture(
            Texture2D::createWithImage(Picture::solid(size, size, color)));
        // With the anchor at the corner, x and y name the first pixel covered, so a square at (2,
        // 2) with size 4 fills 2 to 6 on both axes.
        s->setAnchorPoint({0, 0});
        s->setPosition(x, y);
        return s;
    }
    Image readFile(const std::string& name) {
        Image image;
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros work only in functions
        // returning void. After a failure the caller goes on with whatever the image holds.
        EXPECT_TRUE(image.initWithFile(folder_.file(name)));
        return image;
    }
};

TEST_F(RenderTextureTest, SavedPngHoldsWhatWasDrawn) {
    RenderTexture* target = RenderTexture::create(16, 8);
    ASSERT_TRUE(target);
    target->beginWithClear(0, 0, 1, 1);
    square(kRed, 2, 2)->visit(*renderer_, Mat4::identity(), 0);
    target->end();
    ASSERT_TRUE(target->saveToFile("drawn.png"));
    // Runs the queued save. Reading drawn.png before this call would find no finished file.
    renderer_->render();
    Picture expected = Picture(16, 8, kBlue).fill(2, 2, 6, 6, kRed);
    expectPicture(expected, readFile("drawn.png"), "file");
    expectPicture(expected, target->newImage(), "texture");
}

TEST_F(RenderTextureTest, NestedTargetsRestoreTheEnclosingOne) {
    RenderTexture* outer = RenderTexture::create(16, 16);
    RenderTexture* inner = RenderTexture::create(8, 8);
    outer->beginWithClear(1, 0, 0, 1);
    inner->beginWithClear(0, 1, 0, 1);
    inner->end();
    // Visited after the inner target has ended, so it must land in the outer texture. Were the
    // window restored instead, the outer picture would lack its blue corner.
    square(kBlue, 0, 0)->visit(*renderer_, Mat4::identity(), 0);
    outer->end();
    expectPicture(Picture(16, 16, kRed).fill(0, 0, 4, 4, kBlue), outer->newImage(), "outer");
    expectPicture(Picture(8, 8, kGreen), inner->newImage(), "inner");
}

// Both the clears and the save must keep their order in the queue: red, save, green. The file then
// holds red while the texture ends up green.
TEST_F(RenderTextureTest, SaveQueuedBeforeAClearKeepsTheContentFromBeforeIt) {
    RenderTexture* target = RenderTexture::create(8, 8);
    target->clear(1, 0, 0, 1);
    target->saveToFile("before.png");
    target->clear(0, 1, 0, 1);
    // Shows that the save was still waiting when the second clear was issued; otherwise the test
    // would prove nothing about ordering.
    EXPECT_FALSE(std::filesystem::exists(folder_.file("before.png")));  // queued, not done
    renderer_->render();
    expectPicture(Picture(8, 8, kRed), readFile("before.png"), "file");
    expectPicture(Picture(8, 8, kGreen), target->newImage(), "texture");
}

TEST_F(RenderTextureTest, VisitInsideUsesTheNodesLocalTransformOnly) {
    Node* parent = Node::create();
    // Were the parent's position added, the child would start at (22, 23), outside the 16x16
    // texture, and the picture would stay black. With the identity passed to visit, it lands at
    // its own (2, 3).
    parent->setPosition(20, 20);
    Sprite* child = square(kRed, 2, 3);
    parent->addChild(child);
    scene_->addChild(parent);
    RenderTexture* target = RenderTexture::create(16, 16);
    target->beginWithClear(0, 0, 0, 1);
    child->visit(*renderer_, Mat4::identity(), 0);
    target->end();
    expectPicture(Picture(16, 16, {0, 0, 0, 255}).fill(2, 3, 6, 7, kRed), target->newImage(),
                  "texture");
}

TEST_F(RenderTextureTest, AsAChildItShowsItsPictureUpright) {
    RenderTexture* target = RenderTexture::create(8, 8);
    target->beginWithClear(0, 1, 0, 1);
    // Moves the 8x4 layer up by 4, so the upper half is red and the lower half stays green. Two
    // different halves make a picture shown upside down visible.
    LayerColor::create({255, 0, 0, 255}, 8, 4)->visit(*renderer_, Mat4::translation(0, 4, 0), 0);
    target->end();
    target->setPosition(32, 24);
    scene_->addChild(target);
    step();
    // The 8x8 picture is centred on (32, 24) and so covers x 28 to 36 and y 20 to 28, with red in
    // the upper part from y 24.
    expectPicture(Picture(kWidth, kHeight, {0, 0, 0, 255})
                      .fill(28, 20, 36, 24, kGreen)
                      .fill(28, 24, 36, 28, kRed),
                  window());
}

// Half-transparent red drawn into a clear texture, saved, and drawn again from the file over
// blue must look exactly like the picture drawn straight over blue.
TEST_F(RenderTextureTest, SemiTransparentPixelsSurviveThePngRoundTrip) {
    Image decoded;
    // Goes through a PNG so that the first texture is decoded from a file, just like the one later
    // loaded from again.png.
    ASSERT_TRUE(decoded.initWithFile(writePng("half.png", Picture::solid(4, 4, {255, 0, 0, 128}))));
    RenderTexture* target = RenderTexture::create(4, 4);
    // Clears to full transparency, so the texture's alpha comes from the sprite alone and stays
    // 128 in the saved file.
    target->beginWithClear(0, 0, 0, 0);
    Sprite* direct = Sprite::createWithTexture(Texture2D::createWithImage(decoded));
    direct->setAnchorPoint({0, 0});
    direct->visit(*renderer_, Mat4::identity(), 0);
    target->end();
    target->saveToFile("again.png");
    renderer_->render();
    expectPicture(Picture(4, 4, {255, 0, 0, 128}), readFile("again.png"), "file");

    scene_->addChild(LayerColor::create({0, 0, 255, 255}));
    Sprite* reloaded = Sprite::create(folder_.file("again.png"));
    ASSERT_TRUE(reloaded);
    reloaded->setAnchorPoint({0, 0});
    scene_->addChild(reloaded);
    // The same sprite that was drawn into the texture now goes straight into the window, 10 pixels
    // to the right of the reloaded copy, so one frame holds both results.
    direct->setPosition(10, 0);
    scene_->addChild(direct);
    step();
    // Alpha 128 gives red 255 * 128/255 = 128 and leaves blue 255 * 127/255 = 127. Had the file
    // kept red already multiplied by alpha, the reloaded square would show about 64.
    expectPicture(Picture(kWidth, kHeight, kBlue)
                      .fill(0, 0, 4, 4, {128, 0, 127, 255})
                      .fill(10, 0, 14, 4, {128, 0, 127, 255}),
                  window());
}

}  // namespace
}  // namespace tests
