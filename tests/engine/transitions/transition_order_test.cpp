// Who enters, finishes entering, exits and dies when a page is replaced, with and without a
// transition, frame by frame on the manual clock; and the dispatch switch stays as the pages
// leave it.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/transitions/TransitionFade.h"
#include "engine/scene/transitions/TransitionFlipAngular.h"
#include "engine/scene/transitions/TransitionScene.h"
#include "engine/scene/transitions/TransitionSlideIn.h"
#include "engine/scene/transitions/TransitionSpinZoom.h"
#include "tests/engine/transitions/RecordingScene.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine::scene;
using namespace engine::scene::transitions;
using transitiontest::RecordingScene;
using Names = std::vector<std::string>;

// Each test begins with a recording scene named "old" already running and an empty log, then
// replaces that scene and compares what the scenes wrote. Time moves only through step(), so the
// position of a call in the log, and the frame it falls in, are repeatable.
class TransitionOrderTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        old_ = RecordingScene::create("old", &log_);
        Director::getInstance().replaceScene(old_);
        step();
        // Drops the old scene's own entering, so that tests see only what their change causes.
        log_.clear();
    }
    engine::input::EventDispatcher& dispatcher() {
        return Director::getInstance().getEventDispatcher();
    }
    // Frames until `line` is logged, at most `limit`; -1 when it never is.
    int framesUntil(const std::string& line, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            step();
            if (std::find(log_.begin(), log_.end(), line) != log_.end()) return frame;
        }
        return -1;
    }

    // The scenes hold a bare pointer to this and write to it even from their destructors, so it
    // has to outlive them.
    Names log_;
    // Keeps nothing alive: once the scene has been replaced and has logged "old:dead", this
    // pointer must not be used.
    RecordingScene* old_ = nullptr;
};

TEST_F(TransitionOrderTest, PlainReplaceEntersTheNewSceneRightAway) {
    RecordingScene* next = RecordingScene::create("new", &log_);
    Director::getInstance().replaceScene(next);
    step();
    // The old scene is fully torn down before the new one enters, but it is destroyed only after
    // the new one has finished entering. Without a transition the new scene is the running scene
    // from its first call on.
    EXPECT_EQ(log_, (Names{"old:exitStart", "old:exit", "old:cleanup", "new:enter(running)",
                           "new:finished(running)", "old:dead"}));
    EXPECT_EQ(Director::getInstance().getRunningScene(), next);
}

TEST_F(TransitionOrderTest, APageAskedForMidTransitionStillEnters) {
    RecordingScene* halfway = RecordingScene::create("halfway", &log_);
    Director::getInstance().replaceScene(
        TransitionSlideIn::create(1.f, halfway, TransitionSlideIn::Edge::Left));
    // Ten of the 60 frames: both pages are on show, and the running scene is the transition, not
    // either of them.
    step(10);
    log_.clear();
    RecordingScene* last = RecordingScene::create("last", &log_);
    Director::getInstance().replaceScene(last);
    step();
    EXPECT_EQ(Director::getInstance().getRunningScene(), last);
    auto logged = [&](const std::string& line) {
        return std::find(log_.begin(), log_.end(), line) != log_.end();
    };
    // Both pages of the abandoned transition must exit, not just the one that was being replaced.
    // Only the presence of these lines is checked here, not their order.
    EXPECT_TRUE(logged("old:exit"));
    EXPECT_TRUE(logged("halfway:exit"));
    EXPECT_TRUE(logged("last:enter(running)"));
    EXPECT_TRUE(logged("last:finished(running)"));
}

using Make = std::function<Scene*(float, Scene*)>;

struct Kind {
    const char* name;
    // Gives the factories one signature, duration and scene; the entries in the table fill in an
    // edge or orientation where a transition needs one.
    Make make;
};

const Kind kKinds[] = {
    {"plain", [](float d, Scene* s) { return TransitionScene::create(d, s); }},
    {"slide",
     [](float d, Scene* s) {
         return TransitionSlideIn::create(d, s, TransitionSlideIn::Edge::Left);
     }},
    {"flip",
     [](float d, Scene* s) {
         return TransitionFlipAngular::create(d, s, TransitionFlipAngular::Orientation::LeftOver);
     }},
    {"spin zoom", [](float d, Scene* s) { return TransitionSpinZoom::create(d, s); }},
    {"fade", [](float d, Scene* s) { return TransitionFade::create(d, s); }},
};

TEST_F(TransitionOrderTest, WithATransitionTheNewSceneFinishesEnteringAtTheEnd) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // The previous round left its "new" scene running, so each round puts a fresh "old" in
        // place first. Clearing the log afterwards also removes the lines of that scene's
        // departure.
        Director::getInstance().replaceScene(RecordingScene::create("old", &log_));
        step();
        log_.clear();
        RecordingScene* next = RecordingScene::create("new", &log_);
        Director::getInstance().replaceScene(kind.make(0.5f, next));
        step();
        // The new scene enters without "(running)" because the transition itself is the running
        // scene; the old one has been told that it is leaving but has not exited.
        EXPECT_EQ(log_, (Names{"old:exitStart", "new:enter"}));
        EXPECT_TRUE(Director::getInstance().getRunningScene()->isTransition());
        log_.clear();
        // 0.5 s is 30 frames: nothing happens before the 30th, everything in it.
        // The new scene is already the running scene when it hears the transition finished.
        EXPECT_EQ(framesUntil("new:finished(running)", 40), 30);
        EXPECT_EQ(log_, (Names{"old:exit", "old:cleanup", "new:finished(running)", "old:dead"}));
        EXPECT_EQ(Director::getInstance().getRunningScene(), next);
        // Whatever moved or turned the page on the way, it must end at the origin with no extra
        // transform left on it.
        EXPECT_EQ(next->getPosition(), engine::core::Vec2());
        EXPECT_FALSE(next->hasAdditionalTransform());
    }
}

TEST_F(TransitionOrderTest, DispatchSwitchIsLeftAsThePagesSetIt) {
    // Like a page: input off when the change starts; back on only when the page says so.
    for (bool pageTurnsInputBackOn : {true, false}) {
        SCOPED_TRACE(pageTurnsInputBackOn ? "page re-enables" : "page manages input itself");
        // Set again in each round, since the first one ends with dispatching switched on.
        dispatcher().setEnabled(false);
        RecordingScene* next = RecordingScene::create("new", &log_);
        Director::getInstance().replaceScene(
            TransitionSlideIn::create(1.5f, next, TransitionSlideIn::Edge::Top));
        // 1.5 s is 90 frames, so 60 lie inside the transition and the next 60 run past its end.
        // The switch must stay off at both points.
        step(60);
        EXPECT_FALSE(dispatcher().isEnabled());
        step(60);
        ASSERT_EQ(Director::getInstance().getRunningScene(), next);
        EXPECT_FALSE(dispatcher().isEnabled());
        if (pageTurnsInputBackOn) dispatcher().setEnabled(true);
        step();
        EXPECT_EQ(dispatcher().isEnabled(), pageTurnsInputBackOn);
    }
}

TEST_F(TransitionOrderTest, PagesTakeNoSceneGraphTouchesWhileTheyAreShownByATransition) {
    RecordingScene* next = RecordingScene::create("new", &log_);
    auto* page = engine::input::EventListenerTouchOneByOne::create();
    int touches = 0;
    page->onTouchBegan = [&](engine::input::Touch*) {
        ++touches;
        return true;
    };
    // The listener is bound to the incoming page, so whether it hears a touch depends on how that
    // page is being shown.
    dispatcher().addEventListenerWithSceneGraphPriority(page, next);
    // Queues the beginning and end of a touch together, then spends one frame on having them
    // dispatched.
    auto tap = [this] {
        engine::input::InputEvent e;
        e.type = engine::input::InputEvent::Type::TouchBegan;
        Director::getInstance().getEventQueue().push(e);
        e.type = engine::input::InputEvent::Type::TouchEnded;
        Director::getInstance().getEventQueue().push(e);
        step();
    };
    Director::getInstance().replaceScene(TransitionSpinZoom::create(0.5f, next));
    step();
    tap();
    EXPECT_EQ(touches, 0);
    // The 30 frames of the transition are over after this, so the same tap now arrives. That also
    // proves the earlier zero was not due to a listener that never works.
    step(30);
    tap();
    EXPECT_EQ(touches, 1);
}

TEST_F(TransitionOrderTest, TransitionLeftEarlyLetsBothScenesGo) {
    RecordingScene* next = RecordingScene::create("new", &log_);
    Director::getInstance().replaceScene(TransitionSpinZoom::create(0.5f, next));
    step(10);
    log_.clear();
    // A plain scene writes nothing to the log, so only the two pages being left appear in it.
    Director::getInstance().replaceScene(Scene::create());
    step();
    // The old scene's "exitStart" came when the transition began and was cleared with the log. The
    // new scene gets the full sequence although it never finished entering, and both are destroyed
    // only after both are cleaned up.
    EXPECT_EQ(log_, (Names{"old:exit", "old:cleanup", "new:exitStart", "new:exit", "new:cleanup",
                           "old:dead", "new:dead"}));
}

TEST_F(TransitionOrderTest, ZeroDurationHandsOverOnTheNextFrame) {
    RecordingScene* next = RecordingScene::create("new", &log_);
    Director::getInstance().replaceScene(TransitionScene::create(0.f, next));
    step();
    // The step above starts the transition; the hand-over takes one frame more, even with no time
    // to fill.
    EXPECT_EQ(framesUntil("new:finished(running)", 3), 1);
}

TEST_F(TransitionOrderTest, NoSceneNoTransition) {
    // A null scene yields a null transition, from the base factory as well as a derived one.
    EXPECT_EQ(TransitionScene::create(0.5f, nullptr), nullptr);
    EXPECT_EQ(TransitionSlideIn::create(0.5f, nullptr, TransitionSlideIn::Edge::Left), nullptr);
}

}  // namespace
