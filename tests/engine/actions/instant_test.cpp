// Instant actions in chains: show and hide, visibility toggles, placing, callbacks with and
// without the sender, and copies of whole chains running on other nodes.
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/SetVisible.h"
#include "engine/actions/ToggleVisibility.h"
#include "tests/engine/actions/ActionFixture.h"

namespace actiontest {
namespace {

using namespace engine::actions;
using engine::core::Vec2;
using engine::scene::Node;

// start() also plays the first frame of a chain, its time 0, so instant actions at the head have
// run when it returns. A step(n) after it lands n frames into the chain, at 60 frames a second.
class InstantTest : public ActionFixture {};

TEST_F(InstantTest, FlashShowsAndHidesTwiceAndEndsHidden) {
    auto* node = addNode();
    node->setVisible(false);
    // A wait of 0.2 is 12 frames, so the four changes fall on frames 0, 12, 24 and 36. Each wait
    // in the chain is an object of its own, the first one and two clones.
    auto* wait = DelayTime::create(0.2f);
    start(node, Sequence::create({SetVisible::show(), wait, SetVisible::hide(), wait->clone(),
                                  SetVisible::show(), wait->clone(), SetVisible::hide()}));
    struct Row {
        int frame;
        bool visible;
    };
    int at = 0;
    for (Row r : std::vector<Row>{{0, true},
                                  {11, true},
                                  {12, false},
                                  {23, false},
                                  {24, true},
                                  {35, true},
                                  {36, false},
                                  {100, false}}) {
        // The rows hold frames counted from the start, so only the difference is stepped: from 12
        // to 23 that is 11. The first row steps nothing and checks time 0.
        step(r.frame - at);
        at = r.frame;
        EXPECT_EQ(node->isVisible(), r.visible) << "frame " << r.frame;
    }
    EXPECT_EQ(SetVisible::show()->reverse()->isShowing(), false);
}

// The passes begin on frames 0, 6 and 12 and leave the node hidden, shown, hidden. The last check
// comes as the third pass begins, while its delay is still to run.
TEST_F(InstantTest, ToggleFlipsOnEveryPass) {
    auto* node = addNode();
    start(node, Repeat::create(
                    Sequence::create({ToggleVisibility::create(), DelayTime::create(0.1f)}), 3));
    EXPECT_FALSE(node->isVisible());
    step(6);
    EXPECT_TRUE(node->isVisible());
    step(6);
    EXPECT_FALSE(node->isVisible());
}

// The move takes 18 frames. On frame 18 its end, the jump and the callback all run in one step, in
// chain order, so the callback reads the y of 100 and not the 800 the move reached.
TEST_F(InstantTest, PlaceJumpsBackAndCallbacksSeeTheirSender) {
    // The bubbles: rise, jump back to where they were tapped, report.
    auto* bubble = addNode({40.f, 100.f});
    Node* sender = nullptr;
    Vec2 seen;
    start(bubble, Sequence::create({MoveTo::create(0.3f, {40.f, 800.f}),
                                    Place::create({40.f, 100.f}), CallFuncN::create([&](Node* n) {
                                        sender = n;
                                        seen = n->getPosition();
                                    })}));
    step(17);
    EXPECT_EQ(sender, nullptr);
    step(1);
    EXPECT_EQ(sender, bubble);
    EXPECT_EQ(seen, Vec2(40.f, 100.f));
}

TEST_F(InstantTest, ABoundArgumentIsALambda) {
    std::vector<std::string> played;
    auto playEffect = [&](const std::string& name) { played.push_back(name); };
    auto* button = addNode();
    start(button, Sequence::create({CallFunc::create([&] { playEffect("ding.mp3"); }),
                                    DelayTime::create(0.2f),
                                    CallFunc::create([&] { playEffect("ding2.mp3"); })}));
    step(12);
    EXPECT_EQ(played, (std::vector<std::string>{"ding.mp3", "ding2.mp3"}));
}

TEST_F(InstantTest, AClonedChainRunsTheSameOnAnotherNodeWithoutTheTag) {
    int calls = 0;
    auto* chain =
        Sequence::create({MoveBy::create(0.5f, {20.f, 0.f}), CallFunc::create([&] { ++calls; }),
                          MoveBy::create(0.5f, {0.f, 20.f})});
    chain->setTag(12);
    auto* a = addNode();
    auto* b = addNode({100.f, 0.f});
    a->runAction(chain);
    // The clone carries the callback along with its capture, so both chains raise the same counter
    // and it ends at 2.
    auto* copy = chain->clone();
    EXPECT_EQ(copy->getTag(), Action::kInvalidTag);
    b->runAction(copy);
    // The chains went in through runAction, so one frame goes to time 0. The other 45 are 30 for
    // the first move and 15 of the second, half of its 20 points.
    step(1 + 45);
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(a->getPositionY(), 10.f, 1e-3);
    EXPECT_NEAR(b->getPositionY(), 10.f, 1e-3);
    step(15);
    EXPECT_EQ(a->getPosition(), Vec2(20.f, 20.f));
    EXPECT_EQ(b->getPosition(), Vec2(120.f, 20.f));

    // Repeats reverse pass by pass.
    auto* repeat = Repeat::create(MoveBy::create(0.1f, {5.f, 0.f}), 4);
    // Four reversed passes of 6 frames take 5 points each from the x of 20 that the chain above
    // left.
    start(a, repeat->reverse());
    step(24);
    EXPECT_NEAR(a->getPositionX(), 0.f, 1e-4);
}

}  // namespace
}  // namespace actiontest
