// The puzzle page's promotion corner: hidden below the bottom edge until it is shown, then
// springing up onto it; every theme shows its own picture and opens the one store link.
#include <gtest/gtest.h>

#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "tests/game/mainpage/MainPageFixture.h"
#include "tests/game/mainpage/PictureFolder.h"

namespace mainpage_test {
namespace {

using game::PuzzleSelector;

class PromotionCorner : public MainPageTest {
  protected:
    // The two pictures differ in shape on purpose, 300 by 200 and 120 by 240, so a height that is
    // right for both cannot come from the picture's own proportions.
    engine::scene::Scene* startPage() {
        start({1280, 800});
        pictures_ = std::make_unique<tests::PictureFolder>();
        pictures_->picture("adv_farm.png", 300, 200);
        pictures_->picture("adv_rocketkid.png", 120, 240);
        auto* scene = engine::scene::Scene::create();
        engine::scene::Director::getInstance().runWithScene(scene);
        h().step();
        return scene;
    }
    // The pictures were made after the harness had started and go before it, in reverse order.
    void TearDown() override {
        pictures_.reset();
        MainPageTest::TearDown();
    }

    std::unique_ptr<tests::PictureFolder> pictures_;
};

TEST_F(PromotionCorner, HidesBelowTheBottomEdgeUntilShown) {
    engine::scene::Scene* page = startPage();
    PuzzleSelector* selector = PuzzleSelector::sharedInstance();
    selector->initPuzzleSelector(1);
    kovas::KOVAS_KidsControlButton2* adv = selector->loadAdvPuzzle(page);
    ASSERT_NE(adv, nullptr);
    EXPECT_EQ(selector->getAdvButton(), adv);
    EXPECT_EQ(adv->getParent(), page);
    EXPECT_EQ(adv->getLocalZOrder(), 90);
    EXPECT_TRUE(adv->getEnableSemplifiedKidsControl());
    // The button's own value is checked at once, the listener's after a frame has run.
    EXPECT_EQ(adv->getPriorityTouch(), -128);
    h().step();
    EXPECT_EQ(adv->getTouchListener()->getFixedPriority(), -128);
    auto box = adv->getBoundingBox();
    // The height is 0.15 of the window's, 120 of 800. With its top at 0 the button spans -120 to
    // 0, just out of sight.
    EXPECT_NEAR(box.size.height, 0.15f * 800.f, 0.01f);
    EXPECT_NEAR(box.getMaxY(), 0.f, 0.01f);
    EXPECT_NEAR(box.getMidX(), 640.f, 0.01f);

    // A tap on the bottom edge does not reach it.
    h().tap({640.f, 1.f});
    // A button reached by the tap would have recorded its click and the store link.
    EXPECT_TRUE(bridge_->calls.empty());

    selector->showAdvPuzzle(page);
    // The spring starts after a short delay: nothing is tracked within 0.05 s, while by 0.15 s the
    // event and the sound are both there.
    h().runFor(0.05f);
    EXPECT_TRUE(bridge_->calls.empty());
    h().runFor(0.1f);
    EXPECT_TRUE(hasCall("trackEvent AdvPuzzle|Puzzle|Show|0"));
    EXPECT_EQ(sounds_->startedLike("boing.mp3").size(), 1u);
    h().runFor(1.f);
    box = adv->getBoundingBox();
    EXPECT_NEAR(box.getMinY(), 0.f, 0.01f);
    EXPECT_NEAR(box.getMidX(), 640.f, 0.01f);
}

TEST_F(PromotionCorner, EveryThemeShowsItsPictureAndOpensTheOneLink) {
    engine::scene::Scene* page = startPage();
    PuzzleSelector* selector = PuzzleSelector::sharedInstance();
    std::string link;
    for (int theme : {1, 7}) {
        SCOPED_TRACE(theme);
        selector->initPuzzleSelector(theme);
        kovas::KOVAS_KidsControlButton2* adv = selector->loadAdvPuzzle(page);
        ASSERT_NE(adv, nullptr);
        EXPECT_EQ(adv->getfilename(), theme == 1 ? "adv_farm.png" : "adv_rocketkid.png");
        // Both pictures end at 120 high: the farm's is scaled by 0.6, the tall rocket one by 0.5.
        EXPECT_NEAR(adv->getBoundingBox().size.height, 120.f, 0.01f);
        // Cleared per theme, so the press is seen to make exactly two calls, first the tracking
        // and then the link.
        bridge_->calls.clear();
        selector->adv_pressed(adv);
        ASSERT_EQ(bridge_->calls.size(), 2u);
        EXPECT_EQ(bridge_->calls[0], "trackEvent AdvPuzzle|Puzzle|Click|0");
        // The first theme's link is kept and the second theme's compared with it.
        if (link.empty()) link = bridge_->calls[1];
        EXPECT_EQ(bridge_->calls[1], link);
    }
    EXPECT_EQ(link, "openURL " + selector->getLinkAdv());
}

TEST_F(PromotionCorner, MissingPictureGivesNoButton) {
    engine::scene::Scene* page = startPage();
    PuzzleSelector* selector = PuzzleSelector::sharedInstance();
    selector->initPuzzleSelector(0);  // dinoland: not among this test's pictures
    tests::PictureFolder only(/*alone=*/true);
    EXPECT_EQ(selector->loadAdvPuzzle(page), nullptr);
    // The failed load must leave nothing half built on the page either.
    EXPECT_EQ(page->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace mainpage_test
