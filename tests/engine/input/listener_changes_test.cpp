// Listeners that come and go: during a dispatch, with their node's life on stage, by target,
// and the global switch that silences all of them.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/input/EventListenerTouchAllAtOnce.h"
#include "engine/scene/Node.h"
#include "tests/engine/input/InputFixture.h"

namespace {

using namespace inputtest;
using engine::core::RefPtr;
using engine::scene::Node;
using Names = std::vector<std::string>;

// Puts the input dispatcher through changes to its listeners, their nodes and its on/off switch,
// many of them made from inside a callback. Each test registers listeners with the fixture's
// dispatcher, plays touches or keys through it, and compares what was heard with the expected
// order. The recorders share one log of name, phase and finger or key code, which keeps growing
// until a test clears it, so a check after a second tap may list both taps. Listeners and nodes
// that are looked at after their removal are held in a RefPtr.
class ListenerChangesTest : public InputFixture {};

TEST_F(ListenerChangesTest, ListenerRemovedDuringADispatchIsNotCalledAgain) {
    auto& d = dispatcher();
    // Held here so that it survives its removal and can be inspected and registered a second time.
    RefPtr<EventListenerTouchOneByOne> later = recorder("later");
    auto* opener = recorder("opener");
    bool opened = false;
    opener->onTouchEnded = [&](Touch* t) {
        record("opener", "ended", t);
        // std::exchange returns the old value, so the removal happens on the first lift only. The
        // opener, at -1, hears that lift before the listener at 1, which is therefore gone by the
        // time its own end is due.
        if (!std::exchange(opened, true)) d.removeEventListener(later);
    };
    d.addEventListenerWithFixedPriority(opener, -1);
    d.addEventListenerWithFixedPriority(later, 1);
    tap();
    EXPECT_EQ(log_, (Names{"opener:began:0", "later:began:0", "opener:ended:0"}));
    EXPECT_FALSE(later->isRegistered());
    // It had claimed finger 0 when the touch began; the removal has to drop that claim as well as
    // the registration.
    EXPECT_EQ(later->getClaimedTouchCount(), 0u);

    // Kept by its owner, it can come back and works as before.
    log_.clear();
    d.addEventListenerWithFixedPriority(later, 1);
    tap();
    EXPECT_EQ(who("ended"), (Names{"opener", "later"}));
}

TEST_F(ListenerChangesTest, ListenerThatRemovesItselfWhileClaimingHoldsNothing) {
    auto& d = dispatcher();
    auto* once = EventListenerTouchOneByOne::create();
    once->setSwallowTouches(true);
    once->onTouchBegan = [&](Touch*) {
        // The removal comes before the answer, so the claim is made by a listener that is no
        // longer registered.
        d.removeEventListener(once);
        return true;
    };
    d.addEventListenerWithFixedPriority(once, -1);
    d.addEventListenerWithFixedPriority(recorder("behind"), 1);
    tap();
    // It answered "mine" with swallowing on, so the touch stays hidden behind it.
    EXPECT_TRUE(log_.empty());
}

TEST_F(ListenerChangesTest, ListenerAddedDuringADispatchWaitsForTheNextTouch) {
    auto& d = dispatcher();
    auto* gate = recorder("gate");
    gate->onTouchBegan = [&](Touch* t) {
        record("gate", "began", t);
        // The entry recorded just above makes the size 1 on the first touch. By the second tap the
        // log is longer, so the box is added once.
        if (log_.size() == 1) d.addEventListenerWithFixedPriority(recorder("box"), 1);
        return true;
    };
    d.addEventListenerWithFixedPriority(gate, -1);
    tap();
    // The box sits at priority 1, after the gate, so it would show up here if the running dispatch
    // picked up listeners added on the way.
    EXPECT_EQ(who("began"), (Names{"gate"}));
    tap();
    // The log was not cleared: the first name is from the first tap, the other two from the
    // second.
    EXPECT_EQ(who("began"), (Names{"gate", "gate", "box"}));
}

TEST_F(ListenerChangesTest, NodeDestroyedDuringADispatchTakesItsListenersAlong) {
    auto& d = dispatcher();
    Node* panel = Node::create();
    Node* button = Node::create();
    panel->addChild(button);
    scene_->addChild(panel);
    // Held so that its registration can still be read after the panel is gone.
    RefPtr<EventListenerTouchOneByOne> panelListener = recorder("panel");
    auto* buttonListener = recorder("button");
    // The close button removes its own panel when released; the panel dies right there.
    buttonListener->onTouchEnded = [&, panel](Touch* t) {
        record("button", "ended", t);
        panel->removeFromParent();
    };
    d.addEventListenerWithSceneGraphPriority(buttonListener, button);
    d.addEventListenerWithSceneGraphPriority(panelListener, panel);
    tap();
    // The button is drawn over its parent and hears the lift first. The panel had claimed the
    // touch too, but gets neither an end nor a cancel, because its listener went with its node.
    EXPECT_EQ(log_, (Names{"button:began:0", "panel:began:0", "button:ended:0"}));
    EXPECT_FALSE(panelListener->isRegistered());
}

// A node that says when it goes.
class WatchedNode : public Node {
  public:
    static WatchedNode* create(bool* gone) {
        auto* node = new WatchedNode();
        node->gone_ = gone;
        return engine::core::autoreleasedOrNull(node, node->init());
    }
    // Writes through the pointer unchecked, so the flag has to outlive the node.
    ~WatchedNode() override { *gone_ = true; }

  private:
    bool* gone_ = nullptr;
};

// One kind of listener that can close the panel its own button sits on.
struct ClosingListenerCase {
    const char* name;
    // Registers a listener for `button` whose callback runs `close`.
    std::function<void(EventDispatcher&, Node* button, std::function<void()> close)> add;
    // True when a key release sets the callback off, false when a tap does.
    bool key;
};

// Closing the panel drops the last lasting reference to the button while the button's listener is
// still running. The dispatcher has to hold the node until the callback returns, and let it go
// afterwards.
TEST_F(ListenerChangesTest, ListenerNodeOutlivesACallbackThatClosesItsPanel) {
    using engine::input::EventListenerTouchAllAtOnce;
    const ClosingListenerCase cases[] = {
        {"one by one, drawing order",
         [](EventDispatcher& d, Node* button, std::function<void()> close) {
             auto* l = EventListenerTouchOneByOne::create();
             // Claims the touch; a listener that refuses the began gets no end, and `close` would
             // not run.
             l->onTouchBegan = [](Touch*) { return true; };
             l->onTouchEnded = [close](Touch*) { close(); };
             d.addEventListenerWithSceneGraphPriority(l, button);
         },
         false},
        {"one by one, fixed priority",
         [](EventDispatcher& d, Node* button, std::function<void()> close) {
             RefPtr<EventListenerTouchOneByOne> l = EventListenerTouchOneByOne::create();
             l->onTouchBegan = [](Touch*) { return true; };
             // The owner takes its fixed listener along by hand, as the framework's layers do.
             l->onTouchEnded = [close, &d, raw = l.get()](Touch*) {
                 // The listener is reached through a raw pointer, because a RefPtr captured in its
                 // own callback would make it own itself and never be freed.
                 close();
                 d.removeEventListener(raw);
             };
             // The place in the order comes from -1, not from a node, so the button is handed over
             // separately; this case too expects it to last through the callback.
             d.addEventListenerWithFixedPriority(l, -1, button);
         },
         false},
        {"all at once",
         [](EventDispatcher& d, Node* button, std::function<void()> close) {
             auto* l = EventListenerTouchAllAtOnce::create();
             // No began callback is set: listeners of this kind get the end without claiming
             // anything.
             l->onTouchesEnded = [close](const std::vector<Touch*>&) { close(); };
             d.addEventListenerWithSceneGraphPriority(l, button);
         },
         false},
        {"keyboard",
         [](EventDispatcher& d, Node* button, std::function<void()> close) {
             auto* l = EventListenerKeyboard::create();
             l->onKeyReleased = [close](int) { close(); };
             d.addEventListenerWithSceneGraphPriority(l, button);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared ahead of the nodes, whose destructors write into the first two.
        bool panelGone = false, buttonGone = false, buttonAliveAfterClose = false;
        Node* panel = WatchedNode::create(&panelGone);
        Node* button = WatchedNode::create(&buttonGone);
        panel->addChild(button);
        scene_->addChild(panel);
        // Without this frame the references left by create would keep both nodes alive through the
        // removal, and the checks below would prove nothing about the dispatcher.
        step();  // only the scene holds them now
        c.add(dispatcher(), button, [&, panel] {
            panel->removeFromParent();
            // Read while the callback is still running: the panel has just let go of its child, so
            // it is the dispatch that keeps the button alive here.
            buttonAliveAfterClose = !buttonGone;
        });
        if (c.key) {
            pushKey(Type::KeyReleased, engine::input::kKeyBack);
            step();
        } else {
            tap();
        }
        EXPECT_TRUE(panelGone);
        EXPECT_TRUE(buttonAliveAfterClose) << "the button died inside its own callback";
        EXPECT_TRUE(buttonGone) << "and went once the callback was done";
    }
}

TEST_F(ListenerChangesTest, GlobalSwitchDropsTouchesAndKeys) {
    auto& d = dispatcher();
    d.addEventListenerWithFixedPriority(recorder("page"), -1);
    d.addEventListenerWithFixedPriority(keyRecorder("keys"), 1);
    d.setEnabled(false);
    push(Type::TouchBegan, 0, {1, 1});
    pushKey(Type::KeyReleased, engine::input::kKeyBack);
    // The frame runs while the switch is still off, so the down and the key are dropped rather
    // than left waiting in the queue.
    step();
    d.setEnabled(true);
    // Nothing was kept for later, and the finger that went down unseen stays unseen.
    send(Type::TouchEnded, 0, {1, 1});
    // A few more frames give anything held back the chance to appear.
    step(3);
    EXPECT_TRUE(log_.empty());
    // The same finger number works again once it starts with a new began.
    tap(0);
    EXPECT_EQ(log_, (Names{"page:began:0", "page:ended:0"}));
}

// Every claimed touch ends once: switching off cancels those under way, and the rest of the
// holders of the one whose end is being delivered; a listener going off stage lets go of its
// own; the fingers still down stay unseen afterwards.
TEST_F(ListenerChangesTest, ClaimedTouchesEndOnceWhenTheSwitchOrTheStageTakesThemAway) {
    auto& d = dispatcher();
    RefPtr<Node> object = Node::create();
    scene_->addChild(object);
    auto* page = recorder("page");
    page->onTouchEnded = [&](Touch* t) {
        record("page", "ended", t);
        d.setEnabled(false);  // the page changes on this lift
    };
    d.addEventListenerWithFixedPriority(page, -1);
    d.addEventListenerWithSceneGraphPriority(recorder("object"), object);
    send(Type::TouchBegan, 0);
    send(Type::TouchBegan, 1);
    send(Type::TouchEnded, 1);
    // The page hears finger 1's lift first and turns the switch off. Both listeners still hold
    // finger 0, so both get a cancel for it. The object also holds finger 1 and has not had its
    // end yet, so that becomes a cancel; the page has had its end and gets nothing more for it.
    EXPECT_EQ(log_, (Names{"page:began:0", "object:began:0", "page:began:1", "object:began:1",
                           "page:ended:1", "page:cancelled:0", "object:cancelled:0",
                           "object:cancelled:1"}));
    d.setEnabled(true);
    log_.clear();
    send(Type::TouchMoved, 0);
    send(Type::TouchEnded, 0);
    EXPECT_TRUE(log_.empty()) << "the cancelled finger stays unseen";

    // The page would turn the switch off again on the next lift, so it has to go before the stage
    // is tested.
    d.removeEventListener(page);
    send(Type::TouchBegan, 2);
    // The object stays alive through its RefPtr and merely leaves the stage. That alone cancels
    // finger 2, and the lift that follows finds nobody holding it.
    object->removeFromParentAndCleanup(false);
    send(Type::TouchEnded, 2);
    EXPECT_EQ(log_, (Names{"object:began:2", "object:cancelled:2"}));
}

TEST_F(ListenerChangesTest, SwitchTurnedOffByATouchSilencesTheRestOfThatDispatch) {
    auto& d = dispatcher();
    auto* page = recorder("page");
    page->onTouchBegan = [&](Touch* t) {
        record("page", "began", t);
        d.setEnabled(false);  // a page change starts from this tap
        return true;
    };
    d.addEventListenerWithFixedPriority(page, -1);
    d.addEventListenerWithFixedPriority(recorder("later"), 1);
    tap();
    EXPECT_EQ(log_, (Names{"page:began:0"}));
    // The page answered true after turning the switch off. Keeping that claim would leave it
    // holding a touch whose end is never delivered.
    EXPECT_EQ(page->getClaimedTouchCount(), 0u);
}

TEST_F(ListenerChangesTest, SceneGraphListenerWaitsWhileItsNodeIsOffStage) {
    auto& d = dispatcher();
    RefPtr<Node> object = Node::create();
    auto* l = recorder("object");
    d.addEventListenerWithSceneGraphPriority(l, object);
    // Its node is not in the scene yet, so the listener is registered but paused from the start.
    EXPECT_TRUE(l->isPaused());
    tap();
    scene_->addChild(object);
    EXPECT_FALSE(l->isPaused());
    tap();
    object->removeFromParentAndCleanup(false);
    EXPECT_TRUE(l->isPaused());
    tap();
    // Of the three taps only the middle one, made while the node was on stage, is heard.
    EXPECT_EQ(who("began"), (Names{"object"}));
    EXPECT_TRUE(l->isRegistered());
}

TEST_F(ListenerChangesTest, ListenerGoesWhenItsNodeIsDestroyed) {
    RefPtr<EventListenerTouchOneByOne> l = recorder("object");
    {
        RefPtr<Node> object = Node::create();
        dispatcher().addEventListenerWithSceneGraphPriority(l, object);
        // If that reference were still pending, the object would outlive the block and the
        // listener would still be registered below.
        step();  // the create's own reference ends with the frame
    }
    EXPECT_FALSE(l->isRegistered());
    // The listener outlives its node, so the pointer back to it has to be cleared.
    EXPECT_EQ(l->getSceneGraphNode(), nullptr);
}

struct TargetCase {
    const char* name;
    bool recursive;
    // The names that hear a tap while the panel is paused, and again after its listeners are
    // removed.
    Names stillHeard;
};

TEST_F(ListenerChangesTest, PauseResumeAndRemoveByTarget) {
    const TargetCase cases[] = {
        {"panel only", false, {"button"}},
        {"panel and children", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& d = dispatcher();
        Node* panel = Node::create();
        Node* button = Node::create();
        panel->addChild(button);
        scene_->addChild(panel);
        d.addEventListenerWithSceneGraphPriority(recorder("button"), button);
        d.addEventListenerWithSceneGraphPriority(recorder("panel"), panel);

        log_.clear();
        d.pauseEventListenersForTarget(panel, c.recursive);
        tap();
        EXPECT_EQ(who("began"), c.stillHeard);

        log_.clear();
        d.resumeEventListenersForTarget(panel, c.recursive);
        tap();
        // Resuming with the same flag undoes the pause exactly; the button comes first because it
        // is drawn over its parent.
        EXPECT_EQ(who("began"), (Names{"button", "panel"}));

        log_.clear();
        d.removeEventListenersForTarget(panel, c.recursive);
        tap();
        EXPECT_EQ(who("began"), c.stillHeard);
        // In the first case the button's listener is still registered; taking the panel away keeps
        // it out of the next round's log.
        panel->removeFromParent();
    }
}

TEST_F(ListenerChangesTest, MisuseIsIgnored) {
    auto& d = dispatcher();
    auto* l = recorder("page");
    // Zero is refused as a fixed priority: it is the place of the scene graph listeners, between
    // the negative and the positive ones.
    d.addEventListenerWithFixedPriority(l, 0);
    EXPECT_FALSE(l->isRegistered());
    d.addEventListenerWithFixedPriority(l, -1);
    d.addEventListenerWithSceneGraphPriority(l, scene_);  // registered already
    d.setPriority(l, 0);
    EXPECT_EQ(l->getFixedPriority(), -1);
    EXPECT_EQ(l->getSceneGraphNode(), nullptr);
    tap();
    // Heard once, at its first registration; the second one added nothing.
    EXPECT_EQ(who("began"), (Names{"page"}));
}

TEST_F(ListenerChangesTest, BackKeyReachesEveryActiveKeyboardListener) {
    auto& d = dispatcher();
    Node* page = Node::create();
    Node* panel = Node::create();
    scene_->addChild(page);
    page->addChild(panel);
    RefPtr<Node> offStage = Node::create();
    d.addEventListenerWithSceneGraphPriority(keyRecorder("page"), page);
    d.addEventListenerWithSceneGraphPriority(keyRecorder("panel"), panel);
    d.addEventListenerWithSceneGraphPriority(keyRecorder("offstage"), offStage);
    d.addEventListenerWithFixedPriority(keyRecorder("app"), 1);
    // Touch listeners never hear keys, and key listeners never hear touches.
    d.addEventListenerWithFixedPriority(recorder("touch"), -1);
    pushKey(Type::KeyPressed, engine::input::kKeyBack);
    pushKey(Type::KeyReleased, engine::input::kKeyBack);
    step();
    // Keys follow the same order as touches, child before parent and then the positive priorities,
    // but nobody claims them, so one listener does not keep them from the next. The 6 is the code
    // of the key pushed above.
    EXPECT_EQ(log_, (Names{"panel:pressed:6", "page:pressed:6", "app:pressed:6", "panel:released:6",
                           "page:released:6", "app:released:6"}));
}

}  // namespace
