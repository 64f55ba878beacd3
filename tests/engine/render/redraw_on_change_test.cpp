// Drawing only when something changed: a still scene draws no new frame and keeps its picture,
// while each kind of change (a node's place or look, a running action, a touch, a label's
// text, texels replaced in place, a new child) draws the next frame.
#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "tests/engine/render/RenderFixture.h"

using engine::render::Texture2D;
using engine::scene::Director;
using engine::scene::Sprite;

namespace tests {
namespace {

// Turns on the Director's redraw-only-on-change mode over a scene with one sprite and one label,
// then counts which frames really draw. SetUp steps until the scene is at rest, and drawnIn
// advances frames and reports how many drew. The tests build on that rest state: idle frames draw
// nothing, a change from the table draws one frame, a moving sprite draws as long as it moves, and
// switching the mode off brings back a draw per frame.
class RedrawOnChangeTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Director::getInstance().setRedrawOnlyOnChange(true);
        sprite_ = Sprite::createWithTexture(Texture2D::createWithImage(Picture::solid(4, 4, kRed)));
        sprite_->setAnchorPoint({0, 0});
        sprite_->setPosition(8, 8);
        scene_->addChild(sprite_);
        label_ = engine::text::Label::createWithSystemFont("a", "dummy", 10);
        // A fatal failure here only leaves SetUp, but GoogleTest then skips the test body, so no
        // test runs with a null label.
        ASSERT_TRUE(label_);
        label_->setPosition(40, 30);
        scene_->addChild(label_);
        // These frames use up the drawing caused by adding the nodes. Without them the first
        // drawnIn of a test would count set-up changes as its own.
        step();
        step();
    }

    // How many of the next `frames` frames drew a picture.
    int drawnIn(int frames) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i) {
            step();
            // The flag tells about the latest frame only, so it has to be read after each step and
            // not once at the end.
            if (Director::getInstance().didDrawLastFrame()) ++drawn;
        }
        return drawn;
    }

    // Plain pointers that hold no reference. The Removed change takes the sprite out of the scene,
    // and its test does not touch sprite_ after that.
    Sprite* sprite_ = nullptr;
    engine::text::Label* label_ = nullptr;
};

TEST_F(RedrawOnChangeTest, AStillSceneDrawsNothingAndKeepsItsPicture) {
    const engine::render::Image before = window();
    EXPECT_EQ(drawnIn(30), 0);
    // Setting what is already there changes nothing either.
    sprite_->setPosition(8, 8);
    sprite_->setOpacity(255);
    sprite_->setVisible(true);
    label_->setString("a");
    // A running action alone must not cause a draw: the delay lasts 0.2 seconds, well inside the
    // 30 frames, and alters nothing on the sprite.
    sprite_->runAction(engine::actions::DelayTime::create(0.2f));
    EXPECT_EQ(drawnIn(30), 0);
    expectPicture(Picture(before), window());
}

struct Change {
    const char* name;
    // Gets all three objects so that one signature fits all changes; the lambdas take the ones
    // they don't use as unnamed `auto*`.
    std::function<void(Sprite*, engine::text::Label*, engine::scene::Scene*)> apply;
};

// Each entry must differ from what SetUp left, such as x 8 to 20, opacity 255 to 100 or text "a"
// to "b". Setting an equal value would draw nothing and fail the test.
const Change kChanges[] = {
    {"Moved", [](Sprite* s, auto*, auto*) { s->setPosition(20, 8); }},
    {"Faded", [](Sprite* s, auto*, auto*) { s->setOpacity(100); }},
    {"Tinted",
     [](Sprite* s, auto*, auto*) {
         s->setColor({0, 255, 0});
     }},
    {"Hidden", [](Sprite* s, auto*, auto*) { s->setVisible(false); }},
    {"Turned", [](Sprite* s, auto*, auto*) { s->setRotation(45); }},
    {"Reordered", [](Sprite* s, auto*, auto*) { s->setLocalZOrder(3); }},
    {"Removed", [](Sprite* s, auto*, auto*) { s->removeFromParentAndCleanup(true); }},
    {"ChildAdded",
     [](auto*, auto*, engine::scene::Scene* scene) {
         // An empty node adds no pixels, so this checks that the change in the tree itself asks
         // for a frame.
         scene->addChild(engine::scene::Node::create());
     }},
    {"LabelText", [](auto*, engine::text::Label* l, auto*) { l->setString("b"); }},
    {"TexelsReplaced",
     [](Sprite* s, auto*, auto*) {
         const std::uint8_t green[4] = {0, 255, 0, 255};
         // Replaces one texel and sets nothing on the sprite, so the need to redraw has to be
         // noticed through the texture.
         s->getTexture()->updateRegion(0, 0, 1, 1, green);
     }},
    {"TouchArrived",
     [](auto*, auto*, auto*) {
         engine::input::InputEvent touch;
         touch.type = engine::input::InputEvent::Type::TouchBegan;
         touch.location = {1, 1};
         // Only the queue is touched here; the frame has to be drawn because an event arrived, not
         // because a node changed.
         Director::getInstance().getEventQueue().push(touch);
     }},
};

class RedrawChangeTest : public RedrawOnChangeTest, public ::testing::WithParamInterface<Change> {};

TEST_P(RedrawChangeTest, DrawsTheNextFrameOnceThenRestsAgain) {
    // Confirms the scene is at rest, so the draw counted next can only come from the applied
    // change.
    ASSERT_EQ(drawnIn(2), 0);
    GetParam().apply(sprite_, label_, scene_);
    EXPECT_EQ(drawnIn(1), 1);
    EXPECT_EQ(drawnIn(10), 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, RedrawChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RedrawOnChangeTest, ARunningActionDrawsEveryFrameUntilItEnds) {
    sprite_->runAction(engine::actions::MoveBy::create(0.5f, {20, 0}));
    int moves = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const engine::core::Vec2 before = sprite_->getPosition();
        step();
        const bool moved = sprite_->getPosition() != before;
        moves += moved;
        // Ties the two together frame by frame: a frame that moved the sprite must draw, and one
        // that did not, before or after the action, must not.
        EXPECT_EQ(Director::getInstance().didDrawLastFrame(), moved) << "frame " << frame;
    }
    EXPECT_GE(moves, 29);  // half a second of frames
    // The window shows where the move ended.
    EXPECT_EQ(Picture(window()).at(29, 9), kRed);
    // The sprite went from x 8 to x 28 and is 4 wide. Pixel 29 is inside its new place, while
    // pixel 9 was inside the old one and must have been cleared.
    EXPECT_EQ(Picture(window()).at(9, 9), kBlack);
}

TEST_F(RedrawOnChangeTest, WithoutTheModeEveryFrameDraws) {
    Director::getInstance().setRedrawOnlyOnChange(false);
    EXPECT_EQ(drawnIn(5), 5);
}

}  // namespace
}  // namespace tests
