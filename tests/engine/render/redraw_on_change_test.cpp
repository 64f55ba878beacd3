// Drawing only when something changed: a still scene draws no new frame and keeps its picture,
// while each kind of change (a node's place or look, a running action, a touch, a label's
// text, texels replaced in place, a new child, a layer's blend, a clipper's stencil, threshold
// or sense) draws the next frame.
#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "tests/engine/render/RenderFixture.h"

using engine::render::Texture2D;
using engine::scene::Director;
using engine::scene::Sprite;

namespace tests {
namespace {

// What a change may act on.
struct Nodes {
    Sprite* sprite = nullptr;
    engine::text::Label* label = nullptr;
    engine::scene::Scene* scene = nullptr;
    engine::scene::LayerColor* layer = nullptr;
    engine::scene::ClippingNode* clipper = nullptr;
};

// Switches the Director to drawing on change and builds one node for each kind of change. Tests
// count drawn frames with drawnIn(), starting from a scene at rest.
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
        ASSERT_TRUE(label_);
        label_->setPosition(40, 30);
        scene_->addChild(label_);
        // The values follow the order in which Nodes declares its fields; reordering the fields
        // means reordering this list.
        nodes_ = {sprite_, label_, scene_, engine::scene::LayerColor::create(kRed, 6, 6),
                  engine::scene::ClippingNode::create()};
        nodes_.layer->setPosition(20, 20);
        scene_->addChild(nodes_.layer);
        nodes_.clipper->setStencil(engine::scene::LayerColor::create(kRed, 4, 4));
        // Inverted from the start, so that the row which sets it to false is a real change.
        nodes_.clipper->setInverted(true);
        nodes_.clipper->addChild(Sprite::createWithTexture(sprite_->getTexture()));
        nodes_.clipper->setPosition(30, 2);
        scene_->addChild(nodes_.clipper);
        // New nodes cause drawing themselves; these steps use that up, so that drawnIn() starts
        // counting at rest.
        step();
        step();
    }

    // How many of the next `frames` frames drew a picture.
    int drawnIn(int frames) {
        // didDrawLastFrame() speaks of one frame only, so it is asked after every step.
        int drawn = 0;
        for (int i = 0; i < frames; ++i) {
            step();
            if (Director::getInstance().didDrawLastFrame()) ++drawn;
        }
        return drawn;
    }

    Sprite* sprite_ = nullptr;
    engine::text::Label* label_ = nullptr;
    Nodes nodes_;
};

TEST_F(RedrawOnChangeTest, AStillSceneDrawsNothingAndKeepsItsPicture) {
    const engine::render::Image before = window();
    EXPECT_EQ(drawnIn(30), 0);
    // Setting what is already there changes nothing either.
    sprite_->setPosition(8, 8);
    sprite_->setOpacity(255);
    sprite_->setVisible(true);
    label_->setString("a");
    // A running action that alters no property must not cause drawing. Its 0.2 seconds end well
    // within the 30 frames, so its finish is covered too.
    sprite_->runAction(engine::actions::DelayTime::create(0.2f));
    EXPECT_EQ(drawnIn(30), 0);
    expectPicture(Picture(before), window());
}

// apply gets the nodes when the test runs, since the table is built before SetUp has made any.
struct Change {
    const char* name;
    std::function<void(Nodes&)> apply;
};

// Each value differs from what SetUp left, or no frame would be drawn and the row would fail. A
// change need not alter a pixel: the added child is an empty node, and it still counts.
const Change kChanges[] = {
    {"Moved", [](Nodes& n) { n.sprite->setPosition(20, 8); }},
    {"Faded", [](Nodes& n) { n.sprite->setOpacity(100); }},
    {"Tinted",
     [](Nodes& n) {
         n.sprite->setColor({0, 255, 0});
     }},
    {"Hidden", [](Nodes& n) { n.sprite->setVisible(false); }},
    {"Turned", [](Nodes& n) { n.sprite->setRotation(45); }},
    {"Reordered", [](Nodes& n) { n.sprite->setLocalZOrder(3); }},
    {"Removed", [](Nodes& n) { n.sprite->removeFromParentAndCleanup(true); }},
    {"ChildAdded", [](Nodes& n) { n.scene->addChild(engine::scene::Node::create()); }},
    {"LabelText", [](Nodes& n) { n.label->setString("b"); }},
    {"TexelsReplaced",
     [](Nodes& n) {
         const std::uint8_t green[4] = {0, 255, 0, 255};
         n.sprite->getTexture()->updateRegion(0, 0, 1, 1, green);
     }},
    {"TouchArrived",
     [](Nodes&) {
         // The touch at (1, 1) misses the sprite, which starts at (8, 8), so it is the arrival of
         // an event that draws the frame, not a node's answer to it.
         engine::input::InputEvent touch;
         touch.type = engine::input::InputEvent::Type::TouchBegan;
         touch.location = {1, 1};
         Director::getInstance().getEventQueue().push(touch);
     }},
    {"LayerBlend", [](Nodes& n) { n.layer->setBlendFunc(engine::render::BlendFunc::disabled()); }},
    {"ClipperStencil",
     [](Nodes& n) { n.clipper->setStencil(engine::scene::LayerColor::create(kRed, 2, 2)); }},
    {"ClipperThreshold", [](Nodes& n) { n.clipper->setAlphaThreshold(0.5f); }},
    {"ClipperInverted", [](Nodes& n) { n.clipper->setInverted(false); }},
};

class RedrawChangeTest : public RedrawOnChangeTest, public ::testing::WithParamInterface<Change> {};

TEST_P(RedrawChangeTest, DrawsTheNextFrameOnceThenRestsAgain) {
    // The scene must be at rest first, or a frame left over from SetUp could pass for the change's
    // own.
    ASSERT_EQ(drawnIn(2), 0);
    GetParam().apply(nodes_);
    EXPECT_EQ(drawnIn(1), 1);
    // A change that is never marked as drawn would keep the count going here.
    EXPECT_EQ(drawnIn(10), 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, RedrawChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RedrawOnChangeTest, ARunningActionDrawsEveryFrameUntilItEnds) {
    sprite_->runAction(engine::actions::MoveBy::create(0.5f, {20, 0}));
    int moves = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // Position before and after the step decides whether a drawing is due, so a frame in which
        // the action runs but does not yet move the sprite must not draw either. The 60 frames are
        // twice the move's length and include the rest after it.
        const engine::core::Vec2 before = sprite_->getPosition();
        step();
        const bool moved = sprite_->getPosition() != before;
        moves += moved;
        EXPECT_EQ(Director::getInstance().didDrawLastFrame(), moved) << "frame " << frame;
    }
    // One frame less than the full thirty is accepted.
    EXPECT_GE(moves, 29);  // half a second of frames
    // The window shows where the move ended.
    EXPECT_EQ(Picture(window()).at(29, 9), kRed);
    // The 4x4 sprite went from x 8..12 to 28..32, so (29, 9) lies in its new place and (9, 9) in
    // the one it left.
    EXPECT_EQ(Picture(window()).at(9, 9), kBlack);
}

// The same still scene with the mode off: shows that the zeros in the other tests come from the
// mode.
TEST_F(RedrawOnChangeTest, WithoutTheModeEveryFrameDraws) {
    Director::getInstance().setRedrawOnlyOnChange(false);
    EXPECT_EQ(drawnIn(5), 5);
}

}  // namespace
}  // namespace tests
