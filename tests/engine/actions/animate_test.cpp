// Frame animations on a real headless window: the frame a sprite shows at each frame of the
// clock, frames kept alive after the sprite-frame cache is emptied (and still drawn), the
// last frame kept at the end, and a one-frame animation that puts the first picture back.
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

namespace actiontest {
namespace {

using namespace engine::actions;
using engine::core::Color4B;
using engine::core::RefPtr;
using engine::render::SpriteFrame;
using engine::render::SpriteFrameCache;
using engine::render::Texture2D;
using engine::scene::Sprite;
using tests::kBlue;
using tests::kGreen;
using tests::kRed;
using tests::Picture;

// Small one-colour frames go into the shared frame cache, an Animation is built from their names
// or pointers, and an Animate runs it on a sprite standing at the origin. The colour of one window
// pixel then tells which frame was drawn, so the checks cover the drawing as well as the sprite's
// state. The first step after runAction is time 0, and from there n steps are n/60 s.
class AnimateTest : public tests::RenderFixture {
  protected:
    // A 4 x 4 frame of one colour, registered in the frame cache under `name`.
    SpriteFrame* addFrame(const std::string& name, Color4B color) {
        Texture2D* texture = Texture2D::createWithImage(Picture::solid(4, 4, color));
        // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_NE(texture, nullptr);
        SpriteFrame* frame = SpriteFrame::create(texture);
        SpriteFrameCache::getInstance().addSpriteFrame(frame, name);
        return frame;
    }
    Sprite* addSprite(SpriteFrame* frame) {
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        // With the anchor at 0,0 and no position set, the 4 x 4 picture covers the pixel that
        // drawnAtOrigin reads.
        sprite->setAnchorPoint({0.f, 0.f});
        scene_->addChild(sprite);
        return sprite;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            step();
    }
    Color4B drawnAtOrigin() { return Picture(window()).at(1, 1); }
};

TEST_F(AnimateTest, FramesChangeOnTheirFramesAndSurviveAnEmptiedCache) {
    // The references keep the frames alive while the cache is emptied further down.
    RefPtr<SpriteFrame> still = addFrame("still", kBlue);
    RefPtr<SpriteFrame> one = addFrame("anim1_1", kRed);
    RefPtr<SpriteFrame> two = addFrame("anim1_2", kGreen);
    // The crab: "anim1_1", "anim1_2", "anim1_1" at 0.15 s (9 frames) each, played twice.
    Animation* animation =
        Animation::createWithFrameNames({"anim1_1", "anim1_2", "anim1_1"}, 0.15f);
    ASSERT_EQ(animation->getFrames().size(), 3u);
    SpriteFrameCache::getInstance().removeSpriteFrames();
    // The name no longer resolves, so a frame shown from here on can come only from a reference
    // the animation already holds.
    ASSERT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("anim1_1"), nullptr);

    Sprite* crab = addSprite(still);
    crab->runAction(Repeat::create(Animate::create(animation), 2));
    // Only the sprite and the animation hold the frames from here on.
    one.reset();
    two.reset();
    // Time 0: the still is replaced by the first frame at once, not after the first 0.15 s.
    step();
    const SpriteFrame* red = crab->getSpriteFrame();
    EXPECT_EQ(drawnAtOrigin(), kRed);
    struct Row {
        int frame;
        Color4B shown;
    };
    int at = 0;
    const SpriteFrame* green = nullptr;
    // One pass is 3 x 9 = 27 frames. The rows sit on both sides of the changes at 9, 18 and 27, so
    // a change one frame early or late fails; 36 and 45 are the same changes in the second pass.
    for (Row r : std::vector<Row>{{8, kRed},
                                  {9, kGreen},
                                  {17, kGreen},
                                  {18, kRed},
                                  {26, kRed},
                                  {27, kRed},  // the second pass starts on the same picture
                                  {36, kGreen},
                                  {45, kRed}}) {
        steps(r.frame - at);
        at = r.frame;
        EXPECT_EQ(drawnAtOrigin(), r.shown) << "frame " << r.frame;
        if (r.shown == kGreen) green = crab->getSpriteFrame();
    }
    // The red frame of the second pass is the very object seen at time 0, although its name is
    // listed twice in the animation.
    EXPECT_EQ(crab->getSpriteFrame(), red) << "frames repeat by reference, not by copy";
    EXPECT_NE(green, red);
    EXPECT_EQ(crab->getNumberOfRunningActions(), 1u);
    // Frame 54 = 2 x 27, the end of the repeat.
    steps(9);
    EXPECT_EQ(crab->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(drawnAtOrigin(), kRed) << "the last frame stays; the still is not brought back";
}

TEST_F(AnimateTest, AOneFrameAnimationPutsTheFirstPictureBack) {
    RefPtr<SpriteFrame> still = addFrame("tv", kBlue);
    Animation* play = Animation::create({addFrame("tv_1", kRed), addFrame("tv_2", kGreen)}, 0.1f);
    Animation* reset = Animation::create({still.get()}, 0.1f);
    Sprite* tv = addSprite(still);
    // Two frames of 0.1 s take 12 clock frames and the delay 6 more, so the reset starts on frame
    // 18. Its single picture shows as soon as it starts.
    tv->runAction(
        Sequence::create({Animate::create(play), DelayTime::create(0.1f), Animate::create(reset)}));
    step();
    steps(6);
    EXPECT_EQ(drawnAtOrigin(), kGreen);
    // Frame 17, the last of the delay: green has stayed although the animation that set it ended
    // on frame 12.
    steps(11);
    EXPECT_EQ(drawnAtOrigin(), kGreen);
    steps(1);
    EXPECT_EQ(drawnAtOrigin(), kBlue);
}

TEST_F(AnimateTest, MissingFrameNamesAreLoggedAndLeftOut) {
    addFrame("a", kRed);
    Animation* animation = Animation::createWithFrameNames({"a", "nope", "a"}, 0.1f);
    EXPECT_EQ(animation->getFrames().size(), 2u);
    // The duration counts the two frames that were found, 2 x 0.1 s, so a missing name leaves no
    // gap in time.
    EXPECT_NEAR(animation->getDuration(), 0.2, 1e-6);
    EXPECT_EQ(log_.count(engine::core::LogCode::AssetMissing), 1u);
}

TEST_F(AnimateTest, ReverseAndOnANodeThatIsNoSprite) {
    Sprite* sprite = addSprite(addFrame("x", kBlue));
    // Held by reference because a second Animate uses it after several frames have run.
    RefPtr<Animation> animation =
        Animation::create({addFrame("r", kRed), addFrame("g", kGreen)}, 0.1f);
    sprite->runAction(Animate::create(animation)->reverse());
    step();
    EXPECT_EQ(drawnAtOrigin(), kGreen);
    steps(6);
    EXPECT_EQ(drawnAtOrigin(), kRed);

    auto* plain = engine::scene::Node::create();
    scene_->addChild(plain);
    // The same animation runs forwards on a plain node, which has no picture to change. The action
    // must still take its time and finish: one step for time 0 and 12 for the 0.2 s.
    plain->runAction(Animate::create(animation));
    steps(13);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace actiontest
