// The order touches are offered in: fixed negative priorities, the scene graph topmost first,
// fixed positive priorities; and how claiming and swallowing cut that order short.
#include <gtest/gtest.h>

#include "engine/input/EventListenerTouchAllAtOnce.h"
#include "engine/scene/Node.h"
#include "tests/engine/input/InputFixture.h"

namespace {

using namespace inputtest;
using engine::input::EventListenerTouchAllAtOnce;
using engine::scene::Node;
using Names = std::vector<std::string>;

class EventOrderTest : public InputFixture {
  protected:
    // A panel with a backdrop below it (z -1), a button and a hidden badge above it, and an
    // overlay added after the panel at the same z, so drawn over the whole panel.
    void buildPage() {
        panel_ = Node::create();
        backdrop_ = Node::create();
        button_ = Node::create();
        hidden_ = Node::create();
        overlay_ = Node::create();
        hidden_->setVisible(false);
        panel_->addChild(button_, 1);
        panel_->addChild(hidden_, 2);
        panel_->addChild(backdrop_, -1);
        scene_->addChild(panel_, 0);
        scene_->addChild(overlay_, 0);
        auto& d = dispatcher();
        // Registered in a shuffled order so that only the rules can produce the expected one.
        d.addEventListenerWithFixedPriority(recorder("fixed+5"), 5);
        d.addEventListenerWithSceneGraphPriority(recorder("scene"), scene_);
        d.addEventListenerWithSceneGraphPriority(recorder("backdrop"), backdrop_);
        d.addEventListenerWithFixedPriority(recorder("fixed-1"), -1);
        d.addEventListenerWithSceneGraphPriority(recorder("panel"), panel_);
        d.addEventListenerWithFixedPriority(recorder("fixed+1"), 1);
        d.addEventListenerWithSceneGraphPriority(recorder("button"), button_);
        d.addEventListenerWithSceneGraphPriority(recorder("hidden"), hidden_);
        d.addEventListenerWithFixedPriority(recorder("fixed-128"), -128);
        d.addEventListenerWithSceneGraphPriority(recorder("overlay"), overlay_);
    }

    Node *panel_ = nullptr, *backdrop_ = nullptr, *button_ = nullptr, *hidden_ = nullptr,
         *overlay_ = nullptr;
};

TEST_F(EventOrderTest, FixedNegativesThenTopmostDrawnThenFixedPositives) {
    buildPage();
    tap();
    EXPECT_EQ(who("began"), (Names{"fixed-128", "fixed-1", "overlay", "hidden", "button", "panel",
                                   "backdrop", "scene", "fixed+1", "fixed+5"}));
    // Every listener claimed without swallowing, so each gets its end in the same order.
    EXPECT_EQ(who("ended"), who("began"));
}

TEST_F(EventOrderTest, OrderFollowsTheDrawingOrderAsItChanges) {
    buildPage();
    // The panel now draws over the overlay, and the button drops below the panel.
    panel_->setLocalZOrder(3);
    button_->setLocalZOrder(-2);
    tap();
    EXPECT_EQ(who("began"), (Names{"fixed-128", "fixed-1", "hidden", "panel", "backdrop", "button",
                                   "overlay", "scene", "fixed+1", "fixed+5"}));
}

TEST_F(EventOrderTest, SetPriorityMovesFixedListenersOnly) {
    auto& d = dispatcher();
    Node* node = Node::create();
    scene_->addChild(node);
    auto* late = recorder("late");
    auto* graph = recorder("graph");
    d.addEventListenerWithFixedPriority(recorder("page"), -1);
    d.addEventListenerWithFixedPriority(late, 1);
    d.addEventListenerWithSceneGraphPriority(graph, node);
    d.setPriority(late, -200);
    d.setPriority(graph, -500);
    EXPECT_EQ(graph->getFixedPriority(), 0);
    tap();
    EXPECT_EQ(who("began"), (Names{"late", "page", "graph"}));
}

struct SwallowCase {
    const char* name;
    bool firstClaims, firstSwallows;
    Names began, ended;
};

TEST_F(EventOrderTest, SwallowingHidesOnlyClaimedTouches) {
    const SwallowCase cases[] = {
        {"claimed and swallowed", true, true, {"first"}, {"first"}},
        {"claimed, passed on", true, false, {"first", "second", "all"}, {"first", "second", "all"}},
        {"refused while swallowing", false, true, {"first", "second", "all"}, {"second", "all"}},
        {"refused", false, false, {"first", "second", "all"}, {"second", "all"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        auto& d = dispatcher();
        auto* first = recorder("first", c.firstClaims, false);
        auto* second = recorder("second", true, false);
        auto* all = EventListenerTouchAllAtOnce::create();
        all->onTouchesBegan = [this](const std::vector<Touch*>& ts) {
            record("all", "began", ts[0]);
        };
        all->onTouchesEnded = [this](const std::vector<Touch*>& ts) {
            record("all", "ended", ts[0]);
        };
        d.addEventListenerWithFixedPriority(first, -1);
        d.addEventListenerWithSceneGraphPriority(second, scene_);
        d.addEventListenerWithFixedPriority(all, 1);
        // Set after registration: it counts all the same.
        first->setSwallowTouches(c.firstSwallows);
        tap();
        EXPECT_EQ(who("began"), c.began);
        EXPECT_EQ(who("ended"), c.ended);
        d.removeEventListener(first);
        d.removeEventListener(second);
        d.removeEventListener(all);
    }
}

TEST_F(EventOrderTest, SwallowedTouchStaysHiddenForItsWholeLife) {
    auto& d = dispatcher();
    d.addEventListenerWithFixedPriority(recorder("board", true, true), -1);
    d.addEventListenerWithSceneGraphPriority(recorder("piece"), scene_);
    send(Type::TouchBegan, 0, {10, 10});
    send(Type::TouchMoved, 0, {20, 10});
    send(Type::TouchCancelled, 0, {20, 10});
    EXPECT_EQ(log_, (Names{"board:began:0", "board:moved:0", "board:cancelled:0"}));
}

}  // namespace
