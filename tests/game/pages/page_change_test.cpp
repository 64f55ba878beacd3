/*
 * Follows changes from one page to another on a simulated clock, checking what is on screen,
 * whether input is locked and which sounds were asked for. A test usually starts a page, calls
 * runScene on it, advances a counted number of frames and reads page() again, since the swap
 * replaces the page object. The curtain takes about one second to close on the old page and one
 * more to lift off the new one; the other transitions run as a scene of their own that holds input
 * off until it ends.
 */
#include <gtest/gtest.h>

#include "engine/scene/transitions/TransitionFlipAngular.h"
#include "engine/scene/transitions/TransitionSlideIn.h"
#include "engine/scene/transitions/TransitionSpinZoom.h"
#include "tests/game/pages/PageFixture.h"

namespace {

using engine::core::Vec2;
using tests::TestPage;
namespace tr = engine::scene::transitions;

class PageChangeTest : public tests::PageFixture {};

constexpr Vec2 kMiddle{512.f, 384.f};

TEST_F(PageChangeTest, FirstPageWithoutCurtainTakesInputWhenItHasEntered) {
    TestPage* main = start(0);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(inputOn());
    EXPECT_TRUE(main->isKeyBackButtonEnabled());
    EXPECT_TRUE(sounds.empty());
    harness_.tap(kMiddle);
    EXPECT_EQ(main->touches, 1);
}

TEST_F(PageChangeTest, CurtainGeometryFollowsTheWindowAndThePicture) {
    TestPage* main = start(0);
    main->configTransitionScaleAndPosition();
    auto* curtain = main->getTransitionSprite();
    ASSERT_NE(curtain, nullptr);
    const engine::core::Size picture = curtain->getContentSize();
    ASSERT_GT(picture.width, 0.f);
    // The expected scales are written for a picture 1032 wide, and k corrects them for the width
    // actually loaded. At 1032 wide k is 1 and the x scale about 0.992; at 516 wide k is 2 and the
    // x scale about 1.984, which again gives 1024 points.
    const float k = 1032.f / picture.width;
    EXPECT_FLOAT_EQ(main->getTransitionScale().x, 1024.f / 1032.f * k);
    EXPECT_FLOAT_EQ(main->getTransitionScale().y, 768.f / 816.f * k);
    // Half the scaled height puts the curtain just out of sight at both ends: centred at -half its
    // top edge touches the window's bottom, and at 768 + half its bottom edge touches the window's
    // top.
    const float half = 0.5f * picture.height * main->getTransitionScale().y;
    EXPECT_EQ(main->getTransitionStartPos(), Vec2(512.f, -half));
    EXPECT_EQ(main->getTransitionCoverPos(), Vec2(512.f, 384.f));
    EXPECT_EQ(main->getTransitionExitPos(), Vec2(512.f, 768.f + half));
    // Scaled, the picture covers the whole window when centred.
    EXPECT_GE(picture.width * main->getTransitionScale().x, 1024.f - 0.01f);
    EXPECT_GE(2.f * half, 768.f - 0.01f);
}

TEST_F(PageChangeTest, CurtainCoversAfterOneSecondAndLeavesOverTheNextWithInputLocked) {
    TestPage* main = start(0);
    main->runScene(1, true, kovas::KOVAS_PageLayer::TRANSITION_CURTAIN);
    EXPECT_FALSE(inputOn());
    EXPECT_FALSE(main->isKeyBackButtonEnabled());
    EXPECT_EQ(sounds, std::vector<std::string>{"transition.mp3"});
    auto* closing = main->getTransitionSprite();
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->getLocalZOrder(), 200);

    // Half-way the curtain is half-way, give or take the frame the action starts in: the
    // rate-1 ease keeps a constant speed.
    harness_.step(31);
    // The factor is the time run so far: 31 frames of 1/60 s less the 0.01 s before the action
    // starts, about 0.507 of the one-second travel. If half the curtain is 384 points high, it
    // travels 768 points in 60 frames, 12.8 a frame, so a tolerance of 14 allows for about one
    // frame.
    const float start = main->getTransitionStartPos().y, cover = 384.f;
    EXPECT_NEAR(closing->getPositionY(), start + (cover - start) * (0.5f - 0.01f + 1.f / 60.f),
                14.f);
    harness_.tap(kMiddle);  // two frames
    EXPECT_EQ(main->touches, 0);

    // Counting goes on from the 31 steps and the two frames of the tap above.
    int frame = 33, swapped = 0, unlocked = 0;
    TestPage* puzzle = nullptr;
    // Steps one frame at a time to catch the exact frames of the swap and the unlock. The limit of
    // 200 makes a lock that stays on fail the checks below instead of hanging the test.
    while (frame < 200 && !unlocked) {
        harness_.step();
        ++frame;
        TestPage* now = page();
        // page() can be null between scenes, so it is tested before its type is read.
        if (!swapped && now && now->type == 1) {
            swapped = frame;
            puzzle = now;
            // The new page's curtain starts exactly where the old one stopped.
            ASSERT_NE(puzzle->getTransitionSprite(), nullptr);
            EXPECT_NEAR(puzzle->getTransitionSprite()->getPositionY(), cover, 14.f);
            EXPECT_EQ(sounds.size(), 2u);
        }
        if (inputOn()) unlocked = frame;
    }
    ASSERT_NE(puzzle, nullptr);
    // 1.01 s is 60.6 frames, so frame 61 is the earliest on which the swap can show.
    EXPECT_GE(swapped, 61);  // 0.01 s at the start, then 1.0 s of closing
    EXPECT_LE(swapped, 63);
    // Measured from the swap and not from the start, so a frame's delay in closing does not count
    // against the opening.
    EXPECT_GE(unlocked - swapped, 59);
    EXPECT_LE(unlocked - swapped, 61);
    EXPECT_EQ(sounds, (std::vector<std::string>{"transition.mp3", "transition.mp3"}));
    EXPECT_EQ(puzzle->getTransitionSprite(), nullptr);
    EXPECT_TRUE(puzzle->isKeyBackButtonEnabled());
    EXPECT_EQ(puzzle->touches, 0);
    harness_.tap(kMiddle);
    EXPECT_EQ(puzzle->touches, 1);
}

// Behind the closed curtain the old page has gone, with its pictures, before the next one is
// built; a page that cannot be built leads to the main page instead of a blank window.
TEST_F(PageChangeTest, TheOldPageGoesBeforeTheNextIsBuilt) {
    struct Case {
        const char* name;
        bool builds;
        int arrives;
    };
    for (const Case c : {Case{"Builds", true, 1}, Case{"FailsToBuild", false, 0}}) {
        SCOPED_TRACE(c.name);
        // Starts as true so that the check below also fails if the factory is not called at all.
        bool oldPageRunning = true;
        engine::core::RefPtr<engine::scene::Node> watched;
        // The factory refers to locals of this round. The next round registers its own before type
        // 1 is built again, and TearDown clears the last one.
        game::GameManager::sharedInstance()->registerPage(1, [&]() -> kovas::KOVAS_PageLayer* {
            oldPageRunning = engine::scene::Director::getInstance().getRunningScene() != nullptr;
            // Only the watcher holds the old page now.
            EXPECT_EQ(watched->getReferenceCount(), 1u);
            return c.builds ? TestPage::create(1) : nullptr;
        });
        TestPage* main = start(0);
        // Holding a reference keeps the old page's memory in use, so its count can be read in the
        // factory, and the new page cannot get the same address and upset the comparison with main
        // below.
        watched = main;
        main->runScene(1, true, kovas::KOVAS_PageLayer::TRANSITION_CURTAIN);
        harness_.runFor(1.2f);
        EXPECT_FALSE(oldPageRunning);
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(page()->type, c.arrives);
        EXPECT_NE(page(), main);
        watched.reset();
    }
}

TEST_F(PageChangeTest, EveryTransitionValueOfTheTable) {
    struct Case {
        int value;
        float seconds;
        const char* kind;
    };
    // Values 2, 3 and 6 to 9 have a transition of their own; the remaining rows, a negative value
    // among them, all expect the same short flip of 0.1 s.
    const Case cases[] = {
        {2, 0.5f, "flip"},  {3, 0.5f, "spin"},  {6, 1.5f, "slide"}, {7, 1.5f, "slide"},
        {8, 1.5f, "slide"}, {9, 1.5f, "slide"}, {1, 0.1f, "flip"},  {4, 0.1f, "flip"},
        {5, 0.1f, "flip"},  {10, 0.1f, "flip"}, {12, 0.1f, "flip"}, {-1, 0.1f, "flip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The rounds share one fixture, so sounds left from an earlier round would spoil the check
        // at the end.
        sounds.clear();
        TestPage* from = start(0);
        ASSERT_TRUE(inputOn());
        from->runScene(2, true, c.value);
        EXPECT_FALSE(inputOn());
        harness_.step();
        // While it runs, the transition is itself the running scene, which lets the test look at
        // its class and duration.
        auto* transition = dynamic_cast<tr::TransitionScene*>(harness_.runningScene());
        ASSERT_NE(transition, nullptr);
        EXPECT_FLOAT_EQ(transition->getDuration(), c.seconds);
        std::string kind = dynamic_cast<tr::TransitionSpinZoom*>(transition)      ? "spin"
                           : dynamic_cast<tr::TransitionSlideIn*>(transition)     ? "slide"
                           : dynamic_cast<tr::TransitionFlipAngular*>(transition) ? "flip"
                                                                                  : "other";
        EXPECT_EQ(kind, c.kind);
        // No curtain and no curtain sound; input stays off until the new page is in.
        harness_.runFor(c.seconds - 2.f / 60.f);
        EXPECT_FALSE(inputOn());
        harness_.step(3);
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(page()->type, 2);
        EXPECT_FALSE(page()->getEnablePageLayerAnimationOnEnter());
        EXPECT_TRUE(inputOn());
        EXPECT_TRUE(sounds.empty());
    }
}

TEST_F(PageChangeTest, AnUnknownPageTypeIsNeverRunAndInputComesBack) {
    TestPage* main = start(0);
    // No factory is registered for type 7, so even a transition value that works elsewhere has
    // nothing to show, and the lock must be undone on the page that stays.
    main->runScene(7, true, 3);
    harness_.step(2);
    EXPECT_EQ(page(), main);
    EXPECT_TRUE(inputOn());
    EXPECT_TRUE(main->isKeyBackButtonEnabled());

    // With the curtain: it closes, finds no page, and lifts off the same page again.
    main->runScene(7, true, 0);
    // 1.1 s is past the closing at 1.01 s but well inside the lifting, so input is still off; one
    // more second passes the end at about 2.01 s.
    harness_.runFor(1.1f);
    EXPECT_EQ(page(), main);
    EXPECT_FALSE(inputOn());
    harness_.runFor(1.0f);
    EXPECT_EQ(page(), main);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(main->getTransitionSprite(), nullptr);
}

TEST_F(PageChangeTest, BackKeyLeadsToTheMainPageWithTheCurtain) {
    start(1);
    harness_.pressBack();
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(sounds, std::vector<std::string>{"transition.mp3"});
    harness_.runFor(2.2f);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->type, 0);
    EXPECT_TRUE(inputOn());
}

TEST_F(PageChangeTest, APageThatManagesItsOwnInputStaysLockedAfterEntering) {
    // The flag is set in the factory, before the page enters, because entering is what would
    // otherwise give the input back.
    game::GameManager::sharedInstance()->registerPage(2, [] {
        auto* p = TestPage::create(2);
        p->setManuallyManageKeyBackAndDispatcher(true);
        return p;
    });
    TestPage* main = start(0);
    main->runScene(2, true, 0);
    // Well beyond the two seconds of the curtain, so a lock still in place is the page's own and
    // not the transition's.
    harness_.runFor(3.f);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->type, 2);
    EXPECT_FALSE(inputOn());
    EXPECT_FALSE(page()->isKeyBackButtonEnabled());
}

TEST_F(PageChangeTest, SecondEnableSingleTouchKeepsTheFirstListener) {
    TestPage* main = start(0);
    auto* first = main->getTouchListener();
    // TestPage::init has already added a scene-graph listener. Asking for a fixed one must neither
    // replace nor convert it, hence the priority of 0 and the unchanged node.
    main->enableSingleTouch(kovas::KOVAS_Layer::PRIORITY_FIXED);
    EXPECT_EQ(main->getTouchListener(), first);
    EXPECT_EQ(first->getFixedPriority(), 0);
    EXPECT_EQ(first->getSceneGraphNode(), main);
}

TEST_F(PageChangeTest, ThePageCountsAsAPopupActionAndAsksTheFeed) {
    std::vector<std::string> calls;
    auto& services = kovas::KOVAS_Services::get();
    services.startUpdateBanner = [&] { calls.push_back("banner"); };
    services.checkStoreImagesAndSetUDEF = [&] { calls.push_back("store"); };
    services.popupActionEvent = [&] { calls.push_back("action"); };
    // Creating the page is enough: it is not put in a scene, so the three calls come from its
    // construction and init, in this order.
    TestPage::create(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"banner", "store", "action"}));
}

}  // namespace
