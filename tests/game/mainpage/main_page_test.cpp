// The main page as a player meets it: the theme buttons where the positions file puts them at
// the sizes each window shape gives, popping in with their sounds, a broken positions file
// leaving a page without them, choosing a theme, and the exit question on Back.
#include <gtest/gtest.h>

#include <algorithm>

#include "KOVAS/catalogue/KOVAS_Store_GridScrollViewLayer.h"
#include "KOVAS/catalogue/KOVAS_Store_Panel.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "KOVAS/widgets/KOVAS_KidsControlPopUp.h"
#include "KOVAS/widgets/KOVAS_MessageBox.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "tests/game/mainpage/MainPageFixture.h"
#include "tests/game/mainpage/PictureFolder.h"
#include "tests/support/LogCapture.h"

namespace mainpage_test {
namespace {

using engine::core::Size;
using engine::core::Vec2;

// The shipped positions file, in its order: theme, x and y on the 1024 x 768 background.
struct Spot {
    int theme;
    // The button's centre, with y counted downwards from the top edge of the background.
    float x, y;
};
constexpr Spot kShipped[] = {{1, 190, 300}, {2, 420, 300}, {3, 650, 300},
                             {4, 305, 475}, {5, 535, 475}, {6, 765, 475},
                             {7, 420, 650}, {8, 650, 650}, {9, 870, 650}};

struct LayoutCase {
    Size window;
    // In window points. It follows from the window's shape: 0.2 * 1536 = 307.2 for the 4:3 window,
    // 0.23 * 1600 = 368 for 16:10, and 0.24 * 1080 = 259.2 for the two wider ones.
    float buttonHeight;  // of a button with size factor 1
};

class MainPageLayout : public MainPageTest, public ::testing::WithParamInterface<LayoutCase> {};

// Buttons are compared with the table by index, so the order of the file matters as much as the
// positions: the page must create them in the order it reads them.
TEST_P(MainPageLayout, NineButtonsStandWhereTheFilePutsThem) {
    const LayoutCase& c = GetParam();
    start(c.window);
    game::mainPageLayer* page = runMainPage();
    ASSERT_NE(page, nullptr);
    h().runFor(3.5f);  // every button has popped in
    const auto& buttons = page->getMenuButtons();
    ASSERT_EQ(buttons.size(), 9u);
    const float W = c.window.width, H = c.window.height;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        const Spot& spot = kShipped[i];
        EXPECT_EQ(buttons[i]->getTag(), spot.theme);
        EXPECT_EQ(buttons[i]->getParent(), page);
        EXPECT_EQ(buttons[i]->getLocalZOrder(), 1);
        const auto box = buttons[i]->getBoundingBox();
        EXPECT_NEAR(box.size.height, c.buttonHeight, 0.01f);
        EXPECT_NEAR(box.getMidX(), W * spot.x / 1024.f, 0.01f);
        // The file counts y from the top, the scene from the bottom, hence the subtraction. Theme
        // 1 at (190, 300) in a 2048 x 1536 window stands at x = 380 and y = 1536 - 600 = 936.
        EXPECT_NEAR(box.getMidY(), H - H * spot.y / 768.f, 0.01f);
        EXPECT_EQ(buttons[i]->getDisplayedOpacity(), 255);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, MainPageLayout,
                         ::testing::Values(LayoutCase{{2048, 1536}, 307.2f},
                                           LayoutCase{{2560, 1600}, 368.f},
                                           LayoutCase{{1920, 1080}, 259.2f},
                                           LayoutCase{{2160, 1080}, 259.2f}));

// Pairs of sizes close in on each change of share: one falls between the ratios 1.42 and 1.43, the
// other between 1.68 and 1.69. The upright 1000 x 1430 window gets the same share as 1430 x 1000,
// so the longer side is measured against the shorter.
TEST(MainPageShape, ThresholdsBelongToTheWiderShape) {
    EXPECT_FLOAT_EQ(game::mainPageLayer::buttonHeightShare({1420, 1000}), 0.2f);
    EXPECT_FLOAT_EQ(game::mainPageLayer::buttonHeightShare({1430, 1000}), 0.23f);
    EXPECT_FLOAT_EQ(game::mainPageLayer::buttonHeightShare({1000, 1430}), 0.23f);
    EXPECT_FLOAT_EQ(game::mainPageLayer::buttonHeightShare({1680, 1000}), 0.23f);
    EXPECT_FLOAT_EQ(game::mainPageLayer::buttonHeightShare({1690, 1000}), 0.24f);
    EXPECT_FLOAT_EQ(game::mainPageLayer::buttonHeightShare({2400, 1000}), 0.24f);
}

TEST_F(MainPageTest, FileChoosesOrderSizeAndTopLeftOrigin) {
    start({1024, 768});
    // Its folder goes in front of the assets, so this positions file hides the shipped one while
    // the button pictures are still found. It has to stay alive while the page loads.
    tests::PictureFolder files;
    files.text("MenuButtonsPos.xml",
               "<menuButtonsPos>"
               "<key id=\"3\"><xValue>0</xValue><yValue>0</yValue><scale>1.5</scale></key>"
               "<key id=\"3\"><xValue>512.9</xValue><yValue>384</yValue><scale>0.5</scale></key>"
               "<key><xValue>10</xValue><yValue>10</yValue><scale>1</scale></key>"
               "</menuButtonsPos>");
    game::mainPageLayer* page = runMainPage();
    ASSERT_NE(page, nullptr);
    h().runFor(3.f);
    // Three entries; the one without id asks for a picture that does not exist and is left out.
    EXPECT_EQ(page->getButtonPositions().size(), 3u);
    const auto& buttons = page->getMenuButtons();
    // The same id twice gives two buttons, so an id names a theme and is not a unique key.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->getTag(), 3);
    EXPECT_NEAR(buttons[0]->getPositionX(), 0.f, 0.01f);
    // A y of 0 in the file is the top edge, which is 768 in the scene.
    EXPECT_NEAR(buttons[0]->getPositionY(), 768.f, 0.01f);
    EXPECT_NEAR(buttons[0]->getBoundingBox().size.height, 0.2f * 768.f * 1.5f, 0.01f);
    // 512.9 in the file becomes 512: the fraction is cut off, not rounded.
    EXPECT_NEAR(buttons[1]->getPositionX(), 512.f, 0.01f);
    EXPECT_NEAR(buttons[1]->getPositionY(), 384.f, 0.01f);
    // The entry's scale multiplies the share for the window's shape: 0.2 * 768 * 0.5 = 76.8, and
    // 230.4 for the first button with its 1.5.
    EXPECT_NEAR(buttons[1]->getBoundingBox().size.height, 0.2f * 768.f * 0.5f, 0.01f);
}

TEST_F(MainPageTest, ButtonsPopInWithTheirSoundsAtTheirTimes) {
    start({1280, 800});
    game::mainPageLayer* page = runMainPage();
    ASSERT_NE(page, nullptr);
    const auto& buttons = page->getMenuButtons();
    ASSERT_EQ(buttons.size(), 9u);
    std::vector<float> laidOut;
    for (auto* b : buttons) {
        // Buttons exist from the start but are scaled to nothing; popping in is only a change of
        // scale.
        EXPECT_FLOAT_EQ(b->getScale(), 0.f);
    }
    h().runFor(3.5f);
    for (auto* b : buttons)
        laidOut.push_back(b->getScale());

    const std::vector<Sound> pops = sounds_->startedLike("cunetta_up_");
    ASSERT_EQ(pops.size(), 9u);
    for (std::size_t i = 0; i < pops.size(); ++i) {
        SCOPED_TRACE(i);
        // The first sound is due 0.8 seconds after the page enters and each further one 0.15
        // later, so the ninth comes at 0.8 + 8 * 0.15 = 2.0 seconds.
        const double expected = 0.8 + 0.15 * static_cast<double>(i);
        const double at = pops[i].at - enteredAt;
        // Frames are 1/60 s: an action takes its first step in the frame after it starts, so
        // a sound comes in the first or second frame that reaches its time.
        EXPECT_GE(at, expected - 1e-6);
        EXPECT_LT(at, expected + 2.0 / 60.0 + 1e-6);
        if (i > 0) {
            // Each sound may fall in either of two frames, so the distance between neighbours can
            // be off by one frame.
            EXPECT_NEAR(pops[i].at - pops[i - 1].at, 0.15, 1.0 / 60.0 + 1e-6);
        }
        const std::string& f = pops[i].file;
        // Which of the four sounds a button gets is left open; only the set of names is fixed.
        EXPECT_TRUE(f == "cunetta_up_0.mp3" || f == "cunetta_up_1.mp3" || f == "cunetta_up_2.mp3" ||
                    f == "cunetta_up_3.mp3")
            << f;
        // The scale is the wanted height over 320, the height of the button picture: 800 * 0.23 /
        // 320 = 0.575.
        EXPECT_NEAR(laidOut[i], 800.f / 320.f * 0.23f, 1e-4);
    }
}

TEST_F(MainPageTest, StaticPartsSlideAndRollIn) {
    start({1280, 800});
    game::mainPageLayer* page = runMainPage();
    ASSERT_NE(page, nullptr);
    auto* bar = page->getBarSprite();
    auto* more = page->getMoreGamesButton();
    auto* adv = page->getAdvPuzzleButton();
    ASSERT_TRUE(bar && more && adv);
    // Off screen at first: the bar to the right, the tab below, the promotion button right.
    EXPECT_GT(bar->getBoundingBox().getMinX(), 1280.f);
    EXPECT_LT(more->getBoundingBox().getMaxY(), 0.f);
    EXPECT_GE(adv->getBoundingBox().getMinX(), 1280.f - 0.01f);
    // The promotion button's tag is the theme it advertises. Any of the nine may be chosen, so
    // only the range is checked.
    EXPECT_GE(adv->getTag(), 1);
    EXPECT_LE(adv->getTag(), 9);
    h().runFor(2.6f);
    EXPECT_NEAR(bar->getBoundingBox().getMaxX(), 1280.f, 0.01f);
    EXPECT_NEAR(more->getBoundingBox().getMinY(), 0.f, 0.01f);
    EXPECT_NEAR(adv->getBoundingBox().getMaxX(), 1280.f, 0.5f);
    // One full turn leaves the button upright again, so its bounding box has its plain width and
    // height; at an angle the box would be larger and the next check would fail.
    EXPECT_NEAR(adv->getRotation(), -360.f, 0.01f);
    EXPECT_NEAR(adv->getBoundingBox().size.height, 800.f / 3.5f, 0.01f);
}

class BrokenPositionsFile : public MainPageTest,
                            public ::testing::WithParamInterface<const char*> {};

// Whatever is wrong with the file, the page must still be built, just without positions, buttons
// and pop sounds; the background, the bar and the Back key do not depend on it.
TEST_P(BrokenPositionsFile, GivesAPageWithoutThemeButtons) {
    start({1024, 768});
    tests::PictureFolder files;
    files.text("MenuButtonsPos.xml", GetParam());
    tests::LogCapture log;
    game::mainPageLayer* page = runMainPage();
    ASSERT_NE(page, nullptr);
    h().runFor(3.f);
    EXPECT_TRUE(page->getButtonPositions().empty());
    EXPECT_TRUE(page->getMenuButtons().empty());
    EXPECT_NE(page->getBackgroundSprite(), nullptr);
    EXPECT_NEAR(page->getBarSprite()->getBoundingBox().getMaxX(), 1024.f, 0.01f);
    EXPECT_TRUE(sounds_->startedLike("cunetta_up_").empty());
    // The rest of the page still answers: Back asks the exit question.
    h().pressBack();
    EXPECT_NE(dynamic_cast<kovas::KOVAS_MessageBox*>(page->getmbox()), nullptr);
}

// In order: an empty file, one cut off in the middle of an entry, bytes that are not XML, and a
// complete entry under a different root element, which shows that the root's name is checked too.
INSTANTIATE_TEST_SUITE_P(Files, BrokenPositionsFile,
                         ::testing::Values("", "<menuButtonsPos><key id=\"1\"><xValue>3",
                                           "\x89PNG\r\n\x1a\nnot a positions file",
                                           "<buttons><key id=\"1\"><xValue>10</xValue><yValue>10"
                                           "</yValue><scale>1</scale></key></buttons>"));

// The bounding box is in the parent's space, so this gives a window point only for direct children
// of the page. Buttons on the bar need their parent's convertToWorldSpace instead.
Vec2 centreOf(engine::scene::Node* node) {
    const auto box = node->getBoundingBox();
    return {box.getMidX(), box.getMidY()};
}

TEST_F(MainPageTest, ChoosingTheme5ReportsItSetsTheKeyAndTheSelectorAndDrawsTheCurtain) {
    start({1024, 768});
    game::mainPageLayer* page = runMainPage();
    ASSERT_NE(page, nullptr);
    h().runFor(3.f);
    kovas::KOVAS_Button* safari = nullptr;
    // Found by tag, so the test does not depend on where theme 5 stands in the positions file.
    for (auto* b : page->getMenuButtons())
        if (b->getTag() == 5) safari = b;
    ASSERT_NE(safari, nullptr);
    h().tap(centreOf(safari));

    // Checked straight after the tap with no time run: the choice is recorded and reported at
    // once, and only the change of scene waits for the curtain.
    EXPECT_TRUE(hasCall("trackEvent Puzzle|Play|5|0"));
    EXPECT_EQ(game::GameManager::sharedInstance()->getKey(), 5);
    EXPECT_EQ(game::PuzzleSelector::sharedInstance()->getThemeIndex(), 5);
    EXPECT_STREQ(game::PuzzleSelector::sharedInstance()->getPuzzleBackgroundName(),
                 "bg_puzzle_safari_16_10.jpg");
    ASSERT_NE(page->getTransitionSprite(), nullptr);
    EXPECT_EQ(page->getTransitionSprite()->getParent(), page);
    // By now the curtain has finished and the scene has been replaced, so `page` must not be used
    // below this point.
    h().runFor(1.1f);
    auto* scene = h().runningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<StandInPage*>(scene->getChildren().front()), nullptr);
}

// Once its buttons have come in, the main page stands still: it draws no new frame (the
// window keeps its picture) until the player touches a theme, whose curtain then draws every
// frame.
TEST_F(MainPageTest, AStillMainPageDrawsNothingUntilATouchSetsItMoving) {
    start({1024, 768});
    game::mainPageLayer* page = runMainPage();
    ASSERT_NE(page, nullptr);
    auto& director = engine::scene::Director::getInstance();
    director.setRedrawOnlyOnChange(true);
    h().runFor(4.f);
    const engine::render::Image still = h().screenshot();
    // Read after the screenshot, so that a frame drawn for taking it is not counted as one the
    // page drew by itself.
    const unsigned long long drawnBefore = director.getDrawnFrames();
    h().runFor(3.f);
    EXPECT_EQ(director.getDrawnFrames(), drawnBefore);
    const engine::render::Image after = h().screenshot();
    // Equal lengths are required before the comparison, since std::equal reads as many bytes from
    // the second picture as the first one has.
    ASSERT_EQ(after.getDataLength(), still.getDataLength());
    EXPECT_TRUE(
        std::equal(still.getData(), still.getData() + still.getDataLength(), after.getData()));

    kovas::KOVAS_Button* safari = nullptr;
    for (auto* b : page->getMenuButtons())
        if (b->getTag() == 5) safari = b;
    ASSERT_NE(safari, nullptr);
    h().tap(centreOf(safari));
    const unsigned long long drawnAtTap = director.getDrawnFrames();
    h().runFor(0.5f);
    // Half a second at 60 frames a second is 30 frames, and each of them has to be drawn while the
    // curtain moves.
    EXPECT_EQ(director.getDrawnFrames() - drawnAtTap, 30u);
}

TEST_F(MainPageTest, PromotionButtonOpensTheStoreLinkOfItsThemeAfterTheGate) {
    start({1024, 768});
    game::mainPageLayer* page = runMainPage();
    ASSERT_NE(page, nullptr);
    auto* adv = page->getAdvPuzzleButton();
    ASSERT_NE(adv, nullptr);
    EXPECT_TRUE(adv->getEnableSemplifiedKidsControl());
    // The gate is the framework's business; its passed answer is what reaches the page.
    page->btnPuzzleAdvClick(adv);
    EXPECT_TRUE(hasCall("trackEvent AdvPuzzle|Main Page|Click|0"));
    // The button's tag selects the theme first; the link is then read from the selector, so it
    // belongs to the advertised theme.
    EXPECT_EQ(game::PuzzleSelector::sharedInstance()->getThemeIndex(), adv->getTag());
    EXPECT_TRUE(hasCall("openURL " + game::PuzzleSelector::sharedInstance()->getLinkAdv()));
}

TEST_F(MainPageTest, BackAsksBeforeQuittingAndASecondBackAnswersNo) {
    start({1024, 768});
    game::mainPageLayer* page = runMainPage();
    ASSERT_NE(page, nullptr);
    h().runFor(3.f);
    auto& director = engine::scene::Director::getInstance();

    h().pressBack();
    auto* question = dynamic_cast<kovas::KOVAS_MessageBox*>(page->getmbox());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getParent(), page);
    h().pressBack();  // while it drops in: still one question
    EXPECT_EQ(page->getmbox(), question);
    // Back is ignored while the question drops in, so it has to settle before the next press can
    // count as an answer.
    h().runFor(1.2f);

    h().pressBack();  // answers no
    // The page forgets the question at once, though its node may still be dropping out; the
    // children are therefore searched only after another half second.
    EXPECT_EQ(page->getmbox(), nullptr);
    h().runFor(0.5f);
    for (auto* child : page->getChildren())
        EXPECT_EQ(dynamic_cast<kovas::KOVAS_MessageBox*>(child), nullptr);
    EXPECT_FALSE(director.isEnding());

    h().pressBack();  // a new question
    auto* again = dynamic_cast<kovas::KOVAS_MessageBox*>(page->getmbox());
    ASSERT_NE(again, nullptr);
    h().runFor(1.2f);
    // Yes is given by calling the handler directly. It is the only answer that ends the director;
    // the earlier no left it running.
    again->onBtnYesClick(nullptr);
    EXPECT_TRUE(director.isEnding());
}

// Each guarded button of the page, found by its picture; what its action opens (a link, an
// information panel the game may not have) must leave the page its Back key.
TEST_F(MainPageTest, BackStillAsksAfterEveryGuardedButtonsGate) {
    // The last entry is only the beginning of a name, because the promotion button's full picture
    // name is not fixed here; the check below therefore compares beginnings.
    for (const char* picture : {"main_btn_velmora.png", "main_btn_info.png", "main_btn_adv"}) {
        SCOPED_TRACE(picture);
        start({1024, 768});
        game::mainPageLayer* page = runMainPage();
        ASSERT_NE(page, nullptr);
        h().runFor(3.f);  // everything has slid and rolled in
        // The promotion button is the fallback because it does not hang on the bar. If a bar
        // button is not found, the fallback stays and its name fails the check below for that
        // picture.
        kovas::KOVAS_KidsControlButton2* guarded = page->getAdvPuzzleButton();
        for (auto* child : page->getBarSprite()->getChildren())
            if (auto* b = dynamic_cast<kovas::KOVAS_KidsControlButton2*>(child))
                if (b->getfilename() == picture) guarded = b;
        ASSERT_TRUE(guarded->getfilename().starts_with(picture));

        // The position is in the parent's space, and the parent is the bar for two of the buttons
        // and not for the third, so the conversion goes through whichever parent it has.
        h().tap(guarded->getParent()->convertToWorldSpace(guarded->getPosition()));
        auto* gate = dynamic_cast<kovas::KOVAS_KidsControlPopUp*>(
            page->getChildByTag(kovas::KOVAS_KidsControlPopUp::kTag));
        ASSERT_NE(gate, nullptr);
        h().runFor(1.05f);
        auto* digit = gate->getPanelNode()->getChildByTag(gate->getAnswer());
        ASSERT_NE(digit, nullptr);
        h().tap(digit->getParent()->convertToWorldSpace(digit->getPosition()));
        // Asked before more time runs, while the gate is still there; half a second later it has
        // been removed.
        EXPECT_TRUE(gate->isUnlocked());
        h().runFor(0.5f);
        ASSERT_EQ(page->getChildByTag(kovas::KOVAS_KidsControlPopUp::kTag), nullptr);

        // The info button's panel takes the first Back and hands the key back as it leaves.
        const bool opensPanel = std::string_view(picture) == "main_btn_info.png";
        ASSERT_EQ(page->getChildByTag(kovas::KOVAS_PageLayer::kInfoPanelTag) != nullptr,
                  opensPanel);
        if (opensPanel) {
            h().pressBack();
            h().runFor(0.5f);
            ASSERT_EQ(page->getChildByTag(kovas::KOVAS_PageLayer::kInfoPanelTag), nullptr);
        }
        h().pressBack();
        EXPECT_NE(dynamic_cast<kovas::KOVAS_MessageBox*>(page->getmbox()), nullptr)
            << "Back asks the exit question again";
    }
}

// The catalogue's pictures are decoded on the loader's thread: from the tap until it has
// dropped in, no frame decodes a picture, and it shows them.
TEST_F(MainPageTest, TheCatalogueOpensWithItsPicturesDecodedOffTheFrame) {
    start({640, 400});
    game::mainPageLayer* page = runMainPage();
    ASSERT_NE(page, nullptr);
    h().runFor(3.f);
    auto& textures = engine::render::TextureCache::getInstance();
    ASSERT_EQ(textures.getTextureForKey("store_sfondo.jpg"), nullptr);
    auto& stats = engine::core::FrameStats::shared();
    stats.setEnabled(true);
    h().tap(centreOf(page->getMoreGamesButton()));
    std::string decoded = stats.getLastFrameNotes();
    for (int frame = 0; frame < 70; ++frame) {
        h().step();
        decoded += stats.getLastFrameNotes();
    }
    stats.setEnabled(false);
    EXPECT_EQ(decoded.find("picture:"), std::string::npos) << decoded;
    auto* panel = dynamic_cast<kovas::KOVAS_Store_Panel*>(
        page->getChildByTag(kovas::KOVAS_Store_Panel::kTag));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getLogo(), nullptr);
    EXPECT_NE(panel->getLogo()->getTexture(), nullptr);
    EXPECT_FALSE(panel->getGrid()->getImages().empty());
}

TEST_F(MainPageTest, MoreGamesOpensTheCatalogueOnceAndBackComesBackWhenItCloses) {
    start({640, 400});
    game::mainPageLayer* page = runMainPage();
    ASSERT_NE(page, nullptr);
    h().runFor(3.f);  // the tab has slid in
    h().tap(centreOf(page->getMoreGamesButton()));
    // Its pictures are decoded off the frame and come in the next one.
    EXPECT_EQ(page->getChildByTag(kovas::KOVAS_Store_Panel::kTag), nullptr);
    h().step();
    auto* panel = dynamic_cast<kovas::KOVAS_Store_Panel*>(
        page->getChildByTag(kovas::KOVAS_Store_Panel::kTag));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), kovas::KOVAS_Store_Panel::kZOrder);
    EXPECT_TRUE(hasCall("trackEvent Store|Main|Click|0"));
    // A second tap while it drops in stacks no second catalogue.
    page->altriGiochiButtonPressed(nullptr);
    std::size_t panels = 0;
    for (auto* child : page->getChildren())
        panels += dynamic_cast<kovas::KOVAS_Store_Panel*>(child) ? 1 : 0;
    EXPECT_EQ(panels, 1u);

    h().runFor(1.05f);
    h().pressBack();  // closes the catalogue, asks nothing
    EXPECT_EQ(page->getmbox(), nullptr);
    h().runFor(0.35f);
    EXPECT_EQ(page->getChildByTag(kovas::KOVAS_Store_Panel::kTag), nullptr);
    h().pressBack();
    EXPECT_NE(dynamic_cast<kovas::KOVAS_MessageBox*>(page->getmbox()), nullptr)
        << "Back asks the exit question again";
}

TEST_F(MainPageTest, MoreGamesSwitchHidesTheTabWithItsPicture) {
    start({1024, 768});
    // Set before the page is built, so this checks that the switch is read at creation; the change
    // later in the test checks that a running page follows it.
    engine::storage::SettingsStore::getInstance().setBool("MOREGAMES_DISABLED", true);
    game::mainPageLayer* page = runMainPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->getMoreGamesButton()->isVisible());
    // The picture's holder is a child of the tab, so hiding the tab hides the picture with it and
    // no second switch is needed.
    EXPECT_EQ(page->getAdvPlaceholder()->getParent(), page->getMoreGamesButton());
    EXPECT_EQ(page->getAdvPlaceholder()->getChildrenCount(), 1u);
    engine::storage::SettingsStore::getInstance().setBool("MOREGAMES_DISABLED", false);
    // Changing the setting does not reach the page in this test by itself; the handler is called
    // directly, and it reads the new value from the store.
    page->onMoreGamesSettingsChanged(nullptr);
    EXPECT_TRUE(page->getMoreGamesButton()->isVisible());
}

}  // namespace
}  // namespace mainpage_test
