// The theme selector: the table with its fallback row, one store link for every theme, and the
// puzzle and paint backgrounds stretched over windows of any shape.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/PuzzleSelector.h"
#include "tests/game/mainpage/PictureFolder.h"
#include "tests/support/Harness.h"

namespace {

using game::PuzzleSelector;

using engine::core::Size;

// A theme index and the picture names expected for it; an empty adv stands for a theme without a
// promotion picture.
struct RowCase {
    int index;
    std::string key, puzzle, wide, narrow, adv;
};

class ThemeTable : public ::testing::TestWithParam<RowCase> {
  protected:
    // The selector is a single shared object, so it is destroyed after each row to keep one theme
    // from showing up in the next.
    void TearDown() override { PuzzleSelector::destroyInstance(); }
};

// Checks the names chosen by initPuzzleSelector() alone; no picture is loaded, so neither a window
// nor files are needed.
TEST_P(ThemeTable, InitChoosesTheRowsPictures) {
    const RowCase& c = GetParam();
    PuzzleSelector* selector = PuzzleSelector::sharedInstance();
    selector->initPuzzleSelector(c.index);
    // The index is kept as it was asked for even when the row falls back: 1000 stays 1000 while
    // the key reads dinoland.
    EXPECT_EQ(selector->getThemeIndex(), c.index);
    EXPECT_EQ(selector->getThemeRow().key, c.key);
    EXPECT_EQ(selector->getPuzzleBackgroundName(), c.puzzle);
    EXPECT_EQ(selector->getPaintBackgroundWideName(), c.wide);
    EXPECT_EQ(selector->getPaintBackgroundNarrowName(), c.narrow);
    // No promotion picture reads as the empty name.
    const char* adv = selector->getAdvPictureName();
    // A std::string must not be built from a null pointer, so null is turned into the empty text
    // first.
    EXPECT_EQ(std::string(adv ? adv : ""), c.adv);
}

// Builds the expected names from the key, for example bg_paint_farm_4_3.jpg from farm. The
// promotion picture is passed separately because it does not follow the key in each row: space
// uses adv_rocketkid.png.
RowCase row(int index, const std::string& key, const std::string& adv) {
    return {index,
            key,
            "bg_puzzle_" + key + "_16_10.jpg",
            "bg_paint_" + key + "_16_10.jpg",
            "bg_paint_" + key + "_4_3.jpg",
            adv};
}

// Covers the ten rows and then indices on both sides of them: 0 and -1 below, 11 and 1000 above.
INSTANTIATE_TEST_SUITE_P(
    Rows, ThemeTable,
    ::testing::Values(
        row(1, "farm", "adv_farm.png"), row(2, "seabed", "adv_seabed.png"),
        row(3, "xmas", "adv_xmas.png"), row(4, "garden", "adv_garden.png"),
        row(5, "safari", "adv_safari.png"), row(6, "spooky", "adv_spooky.png"),
        row(7, "space", "adv_rocketkid.png"), row(8, "woods", "adv_woods.png"),
        row(9, "dinoland", "adv_dinoland.png"),
        // A picture of the child's own: one plain background, no promotion.
        RowCase{10, "personal", "bg_personal.png", "bg_personal.png", "bg_personal.png", ""},
        // Any other index falls back to the dinoland row.
        row(0, "dinoland", "adv_dinoland.png"), row(-1, "dinoland", "adv_dinoland.png"),
        row(11, "dinoland", "adv_dinoland.png"), row(1000, "dinoland", "adv_dinoland.png")),
    [](const auto& info) {
        // Test names may hold letters, digits and underscores but no minus sign, so -1 becomes
        // minus1.
        const int i = info.param.index;
        return (i < 0 ? "minus" + std::to_string(-i) : std::to_string(i));
    });

// Scene and callback names are columns of their own and cannot be derived from the picture key:
// row 6 has the key spooky but the scene monster, and row 9 has dinoland but the suffix _Dino.
TEST(ThemeTableNames, SpookyScenesAreNamedAfterTheMonster) {
    EXPECT_STREQ(PuzzleSelector::themeRow(6).sceneKey, "monster");
    EXPECT_STREQ(PuzzleSelector::themeRow(6).callbackSuffix, "_Monster");
    EXPECT_STREQ(PuzzleSelector::themeRow(9).callbackSuffix, "_Dino");
    EXPECT_STREQ(PuzzleSelector::themeRow(1).sceneKey, "farm");
}

// Destroys the shared selector after each test, so the next one gets a fresh object. The test of
// the empty start depends on this.
class Selector : public ::testing::Test {
  protected:
    void TearDown() override { PuzzleSelector::destroyInstance(); }
};

TEST_F(Selector, IsOneObjectThatStartsEmpty) {
    PuzzleSelector* selector = PuzzleSelector::sharedInstance();
    EXPECT_EQ(selector, PuzzleSelector::sharedInstance());
    // An index of 0 does not by itself show that no theme was chosen, since initPuzzleSelector(0)
    // keeps 0 as well; the null background name tells the two apart.
    EXPECT_EQ(selector->getThemeIndex(), 0);
    EXPECT_EQ(selector->getPuzzleBackgroundName(), nullptr);
    EXPECT_EQ(selector->getSfondoPuzzle(), nullptr);
    EXPECT_TRUE(selector->getLinkAdv().empty());
}

TEST_F(Selector, EveryThemeSharesOneStoreLink) {
    PuzzleSelector* selector = PuzzleSelector::sharedInstance();
    selector->initPuzzleSelector(1);
    const std::string link = selector->getLinkAdv();
    EXPECT_FALSE(link.empty());
    // Runs over the themes with a promotion picture; row 10, the child's own picture, has none and
    // is left out.
    for (int theme = 2; theme <= 9; ++theme) {
        selector->initPuzzleSelector(theme);
        EXPECT_EQ(selector->getLinkAdv(), link) << theme;
    }
}

// Sets both effect ids to values other than 0 first, so that finding 0 after the second init shows
// they were reset and not merely untouched.
TEST_F(Selector, SecondInitWinsAndClearsTheEffectIds) {
    PuzzleSelector* selector = PuzzleSelector::sharedInstance();
    selector->initPuzzleSelector(6);
    selector->setPumpkinEffectId(14);
    selector->setWindowsEffectId(15);
    selector->initPuzzleSelector(2);
    EXPECT_EQ(selector->getThemeIndex(), 2);
    EXPECT_STREQ(selector->getAdvPictureName(), "adv_seabed.png");
    EXPECT_EQ(selector->getPumpkinEffectId(), 0);
    EXPECT_EQ(selector->getWindowsEffectId(), 0);
}

// A window size and whether the 4:3 paint picture is expected for it.
struct ShapeCase {
    Size window;
    bool narrow;
};

class PaintBackgroundShape : public ::testing::TestWithParam<ShapeCase> {
  protected:
    void TearDown() override { PuzzleSelector::destroyInstance(); }
};

// The ratio is the longer side over the shorter, so turning the window does not change the choice.
// 1430 by 1000 gives 1.43 and stays wide, 1420 by 1000 gives 1.42 and is narrow.
TEST_P(PaintBackgroundShape, NarrowPictureOnlyBelowRatio143) {
    PuzzleSelector* selector = PuzzleSelector::sharedInstance();
    selector->initPuzzleSelector(4);
    EXPECT_STREQ(selector->paintBackgroundFor(GetParam().window),
                 GetParam().narrow ? "bg_paint_garden_4_3.jpg" : "bg_paint_garden_16_10.jpg");
}

// Pairs just above and just below the limit, lying and upright, then common shapes: 1024 by 768 is
// 1.33 and narrow, 1280 by 800 is 1.6 and wide.
INSTANTIATE_TEST_SUITE_P(
    Windows, PaintBackgroundShape,
    ::testing::Values(ShapeCase{{1430, 1000}, false}, ShapeCase{{1000, 1430}, false},
                      ShapeCase{{1420, 1000}, true}, ShapeCase{{1000, 1420}, true},
                      ShapeCase{{1024, 768}, true}, ShapeCase{{768, 1024}, true},
                      ShapeCase{{1280, 800}, false}, ShapeCase{{2160, 1080}, false}));

// A window and a picture of another shape, so that filling the window needs a different scale on
// each axis.
struct StretchCase {
    Size window;
    int pictureWidth, pictureHeight;
};

class BackgroundStretch : public ::testing::TestWithParam<StretchCase> {
  protected:
    void TearDown() override { PuzzleSelector::destroyInstance(); }
};

// The backgrounds cover the window exactly, whatever the picture's own shape, and are drawn:
// all four corners of the window show the picture's colour.
TEST_P(BackgroundStretch, FillsTheWindowExactly) {
    const StretchCase& c = GetParam();
    testsupport::Harness harness(c.window);
    if (!harness.ok()) GTEST_SKIP() << "no GL context";
    tests::PictureFolder pictures;
    // Plain opaque blue, which the corner checks below look for in the screenshot.
    pictures.picture("bg_puzzle_farm_16_10.jpg", c.pictureWidth, c.pictureHeight, {0, 0, 255, 255});
    // Both paint shapes are supplied because the window decides which is loaded: 1024 by 768 takes
    // the 4:3 one, the other two windows the 16:10 one.
    pictures.picture("bg_paint_farm_16_10.jpg", c.pictureWidth, c.pictureHeight);
    pictures.picture("bg_paint_farm_4_3.jpg", c.pictureWidth, c.pictureHeight);

    auto* scene = engine::scene::Scene::create();
    engine::scene::Director::getInstance().runWithScene(scene);
    PuzzleSelector* selector = PuzzleSelector::sharedInstance();
    selector->initPuzzleSelector(1);
    engine::scene::Sprite* puzzle = selector->loadSfondoPuzzle(scene);
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(selector->getSfondoPuzzle(), puzzle);
    EXPECT_EQ(puzzle->getParent(), scene);
    EXPECT_EQ(puzzle->getLocalZOrder(), 0);
    const auto box = puzzle->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 0.f, 0.01f);
    EXPECT_NEAR(box.getMinY(), 0.f, 0.01f);
    EXPECT_NEAR(box.getMaxX(), c.window.width, 0.01f);
    EXPECT_NEAR(box.getMaxY(), c.window.height, 0.01f);

    // A frame has to be drawn before the screenshot. The paint background is loaded after it, so
    // the corners show the puzzle background alone.
    harness.step();
    const engine::render::Image shot = harness.screenshot();
    ASSERT_FALSE(shot.isEmpty());
    for (auto [x, y] : {std::pair{0, 0},
                        {shot.getWidth() - 1, 0},
                        {0, shot.getHeight() - 1},
                        {shot.getWidth() - 1, shot.getHeight() - 1}}) {
        // Four bytes per pixel, row after row. The cast comes before the multiplication so that
        // the offset is computed in size_t; in a 1280 by 720 shot the last corner starts at (719 *
        // 1280 + 1279) * 4 = 3686396.
        const std::uint8_t* p =
            shot.getData() + (static_cast<std::size_t>(y) * shot.getWidth() + x) * 4;
        // Byte 2 is blue and byte 0 red. The limits are loose to allow for small colour shifts on
        // the way to the screen.
        EXPECT_GT(p[2], 200) << x << "," << y;
        EXPECT_LT(p[0], 40) << x << "," << y;
    }

    engine::scene::Sprite* paint = selector->loadSfondoPaint(scene);
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(selector->getSfondoPaint(), paint);
    EXPECT_NEAR(paint->getBoundingBox().size.width, c.window.width, 0.01f);
    EXPECT_NEAR(paint->getBoundingBox().size.height, c.window.height, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Windows, BackgroundStretch,
                         ::testing::Values(
                             // A 4:3 picture on a 16:9 window is stretched sideways.
                             StretchCase{{1280, 720}, 400, 300}, StretchCase{{1024, 768}, 160, 100},
                             StretchCase{{800, 1280}, 333, 77}));

// With no picture to load, the call returns null, the getter stays null and the scene gets no
// child, so a caller has to be ready for a page without a background.
TEST_F(Selector, MissingBackgroundAddsNothing) {
    testsupport::Harness harness({1024, 768});
    if (!harness.ok()) GTEST_SKIP() << "no GL context";
    tests::PictureFolder pictures(/*alone=*/true);
    auto* scene = engine::scene::Scene::create();
    engine::scene::Director::getInstance().runWithScene(scene);
    PuzzleSelector* selector = PuzzleSelector::sharedInstance();
    selector->initPuzzleSelector(3);
    EXPECT_EQ(selector->loadSfondoPuzzle(scene), nullptr);
    EXPECT_EQ(selector->getSfondoPuzzle(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
