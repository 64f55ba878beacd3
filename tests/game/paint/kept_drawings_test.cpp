// The child's own drawings kept on leaving the paint page: reopening offers them newest first
// beside a new page, picking one goes on with it pixel for pixel, the bin asks first, a
// damaged one is set aside while the others still show, and a full disk keeps the drawing on
// screen with a box saying so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "KOVAS/language/KOVAS_LocalizedString.h"
#include "KOVAS/platform/KOVAS_Notifications.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "game/pages/DrawingStrip.h"
#include "game/pages/KeptDrawings.h"
#include "game/pages/QuitQuestion.h"
#include "tests/game/paint/PaintPageFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/LogCapture.h"

namespace paint_test {
namespace {

using engine::core::LogCode;
using game::DrawingStrip;
using game::KeptDrawings;
using game::QuitQuestion;

class KeptDrawingsTest : public PaintPageTest {
  protected:
    void SetUp() override {
        PaintPageTest::SetUp();
        KeptDrawings::setWallClock([this] { return now += 1000; });
    }
    void TearDown() override {
        KeptDrawings::setWallClock(nullptr);
        PaintPageTest::TearDown();
    }
    // Back to the main page, through the curtain.
    void leave() {
        page()->buttonIndietroCallback(nullptr);
        wait(1.f);
        wait(1.1f);
        ASSERT_EQ(page(), nullptr);
    }
    std::vector<std::uint8_t> pixels() { return page()->getSurface()->currentDrawing(); }
    DrawingStrip* strip() { return page() ? page()->getDrawingStrip() : nullptr; }
    // Frames until every small picture the strip asked for has come from the worker.
    void waitForPictures() {
        for (int frame = 0; frame < 600 && strip() && strip()->getWaitingCount() > 0; ++frame)
            h().step();
    }
    std::string folder() { return h().writableFolder() + "/drawings/1/"; }
    std::size_t filesIn(const std::string& path) const {
        std::error_code error;
        std::size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(path, error))
            n += entry.is_regular_file();
        return n;
    }
    void draw(Vec2 from, Vec2 to) { stroke(onPicture(from), onPicture(to)); }

    std::int64_t now = 1'700'000'000'000;
};

TEST_F(KeptDrawingsTest, LeavingAndReopeningGoesOnWithTheSameDrawingPixelForPixel) {
    start();
    settle();
    EXPECT_EQ(strip(), nullptr) << "nothing kept yet: no strip";
    draw(kSunMiddle, kSkyBelowSun);
    const std::vector<std::uint8_t> first = pixels();
    leave();
    EXPECT_EQ(filesIn(folder()), 3u) << "the layer, its small picture and its record";

    open();
    settle();
    ASSERT_NE(strip(), nullptr);
    EXPECT_EQ(strip()->getChosen(), 0) << "a new page is the default";
    EXPECT_EQ(paintedPixels(drawing()), 0u);
    waitForPictures();
    h().tap(strip()->tileCentre(1));
    EXPECT_EQ(pixels(), first) << "the kept drawing comes back exactly";
    EXPECT_FALSE(page()->getSurface()->canUndo()) << "its history starts from it";
    const std::string id = page()->getDrawingId();
    EXPECT_FALSE(id.empty());

    // Going on with it and leaving keeps it under the same name, not as another drawing.
    draw({700.f, 600.f}, {800.f, 620.f});
    h().step(2);
    EXPECT_TRUE(strip()->isFolded()) << "painting folds the strip away";
    const std::vector<std::uint8_t> second = pixels();
    EXPECT_NE(second, first);
    leave();
    EXPECT_EQ(filesIn(folder()), 3u);
    open();
    waitForPictures();
    ASSERT_EQ(strip()->getDrawings().size(), 1u);
    h().tap(strip()->tileCentre(1));
    EXPECT_EQ(page()->getDrawingId(), id);
    EXPECT_EQ(pixels(), second);
    // Back to a new page: empty, and leaving it empty keeps nothing more.
    h().tap(strip()->tileCentre(0));
    EXPECT_EQ(paintedPixels(drawing()), 0u);
    leave();
    EXPECT_EQ(filesIn(folder()), 3u);
}

TEST_F(KeptDrawingsTest, ADrawingKeptOnAnotherShapeOfWindowStaysOnItsShapes) {
    start({800.f, 500.f});
    settle();
    draw(kSunMiddle, kSkyBelowSun);
    leave();
    tests::TempFolder moved;
    std::filesystem::copy(folder(), moved.path(), std::filesystem::copy_options::recursive);
    start({640.f, 480.f});
    std::filesystem::create_directories(folder());
    std::filesystem::copy(moved.path(), folder(), std::filesystem::copy_options::recursive);
    open();
    settle();
    waitForPictures();
    ASSERT_NE(strip(), nullptr);
    h().tap(strip()->tileCentre(1));
    EXPECT_GT(drawnAlpha(onPicture(kSunMiddle)), 200) << "the sun keeps its colour";
    EXPECT_GT(drawnAlpha(onPicture({890.f, 230.f})), 200);
    EXPECT_EQ(drawnAlpha(onPicture({400.f, 600.f})), 0);
}

TEST_F(KeptDrawingsTest, EveryWayOffThePageKeepsTheDrawing) {
    // Another page taking over at once, as a picture dropped onto the window does, and the
    // game going to the background, where the system may end it.
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "to the background" : "another page takes over");
        start();
        settle();
        draw(kSunMiddle, kSkyBelowSun);
        const std::vector<std::uint8_t> drawn = pixels();
        if (background) {
            engine::core::NotificationCenter::getInstance().postNotification(
                kovas::kNotifyEnterBackground);
        } else {
            auto* manager = game::GameManager::sharedInstance();
            engine::scene::Director::getInstance().replaceScene(
                manager->getScene(game::GameManager::SCENE_MAIN_PAGE, false));
            h().step(2);
            ASSERT_EQ(page(), nullptr);
        }
        EXPECT_EQ(filesIn(folder()), 3u);
        const std::vector<KeptDrawings::Drawing> kept = KeptDrawings::forTheme(1).list();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(
            KeptDrawings::forTheme(1).readLayer(kept[0], static_cast<int>(window().width),
                                                static_cast<int>(window().height), kept[0].picture),
            drawn);
    }
}

TEST_F(KeptDrawingsTest, TheStripOffersTheNewestFirstClearOfTheTools) {
    start();
    settle();
    const Vec2 strokes[][2] = {{{200.f, 300.f}, {260.f, 310.f}},
                               {{300.f, 400.f}, {360.f, 410.f}},
                               {{400.f, 500.f}, {460.f, 510.f}}};
    for (const auto& s : strokes) {
        if (!page()) open();
        settle();
        if (strip()) h().tap(strip()->tileCentre(0));
        draw(s[0], s[1]);
        leave();
    }
    open();
    settle();
    ASSERT_NE(strip(), nullptr);
    const auto& offered = strip()->getDrawings();
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_GT(offered[0].time, offered[1].time);
    EXPECT_GT(offered[1].time, offered[2].time);
    for (std::size_t k = 1; k < 4; ++k)
        EXPECT_LT(strip()->tileCentre(static_cast<int>(k - 1)).x,
                  strip()->tileCentre(static_cast<int>(k)).x);
    // The newest is the last one drawn.
    waitForPictures();
    EXPECT_EQ(strip()->getLoadedCount(), 3);
    h().tap(strip()->tileCentre(1));
    EXPECT_GT(drawnAlpha(onPicture({430.f, 505.f})), 200);
    EXPECT_EQ(drawnAlpha(onPicture({230.f, 305.f})), 0);
    // Clear of the back button and the pens.
    const engine::core::Rect band = strip()->getBand();
    EXPECT_GE(band.getMinX(), page()->getBackButton()->getBoundingBox().getMaxX());
    EXPECT_LE(band.getMaxX(), page()->getPensMenu()->getScissorRect().getMinX());
}

TEST_F(KeptDrawingsTest, TheBinAsksFirst) {
    start();
    settle();
    draw(kSunMiddle, kSkyBelowSun);
    leave();
    open();
    settle();
    waitForPictures();
    EXPECT_FALSE(strip()->getBin()->isVisible()) << "no bin on the new page";
    h().tap(strip()->tileCentre(1));
    ASSERT_TRUE(strip()->getBin()->isVisible());
    // Throwing one drawing away looks unlike clearing the whole page.
    auto* binSprite = dynamic_cast<engine::scene::Sprite*>(strip()->getBin());
    ASSERT_NE(binSprite, nullptr);
    EXPECT_NE(binSprite->getTexture(), page()->getEraseButton()->getTexture());
    const Vec2 bin = worldOf(strip()->getBin());
    for (const char* answer : {"btncancel.png", "btnok.png"}) {
        SCOPED_TRACE(answer);
        h().tap(bin);
        ASSERT_NE(box(), nullptr);
        EXPECT_EQ(box()->getLabel()->getString(),
                  kovas::KOVAS_LocalizedString("deleteKeptDrawing", ""));
        EXPECT_EQ(filesIn(folder()), 3u) << "asked, not yet removed";
        wait(1.05f);
        h().tap(boxButton(answer));
        wait(0.5f);
    }
    EXPECT_EQ(filesIn(folder()), 0u);
    EXPECT_TRUE(strip()->getDrawings().empty());
    EXPECT_EQ(paintedPixels(drawing()), 0u) << "the removed drawing leaves the page too";
}

TEST_F(KeptDrawingsTest, ADamagedKeptDrawingIsSetAsideAndTheOthersStillShow) {
    start();
    settle();
    for (int k = 0; k < 4; ++k) {
        if (!page()) open();
        settle();
        if (strip()) h().tap(strip()->tileCentre(0));
        draw({200.f + 100.f * k, 300.f}, {260.f + 100.f * k, 310.f});
        leave();
    }
    std::vector<std::string> ids;
    for (const auto& d : KeptDrawings::forTheme(1).list())
        ids.push_back(d.id);
    ASSERT_EQ(ids.size(), 4u);
    std::ofstream(folder() + ids[0] + ".txt") << "theme one";             // the record
    std::ofstream(folder() + ids[1] + "-small.png") << "\x89PNG broken";  // the small picture
    std::ofstream(folder() + ids[2] + ".png") << "\x89PNG broken";        // the layer
    tests::LogCapture log;
    open();
    settle();
    waitForPictures();
    ASSERT_NE(strip(), nullptr);
    EXPECT_EQ(strip()->getDrawings().size(), 2u) << "the record and the small picture";
    h().tap(strip()->tileCentre(1));  // the damaged layer, found as it is picked
    EXPECT_EQ(paintedPixels(drawing()), 0u);
    ASSERT_EQ(strip()->getDrawings().size(), 1u);
    EXPECT_EQ(strip()->getDrawings()[0].id, ids[3]);
    h().tap(strip()->tileCentre(1));
    EXPECT_GT(paintedPixels(drawing()), 0u);
    EXPECT_EQ(log.count(LogCode::AssetDamaged), 3u) << log.messages(LogCode::AssetDamaged);
    const std::string aside = folder() + KeptDrawings::kSetAsideFolder;
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(std::filesystem::exists(aside + "/" + ids[k] + ".png")) << ids[k];
}

TEST_F(KeptDrawingsTest, AFullDiskKeepsTheDrawingOnScreenAndSaysSo) {
    start();
    settle();
    draw(kSunMiddle, kSkyBelowSun);
    const std::vector<std::uint8_t> before = pixels();
    tests::LogCapture log;
    {
        tests::FullDisk full;
        h().pressBack();
        wait(1.f);
    }
    ASSERT_NE(page(), nullptr) << "the child stays with the drawing";
    EXPECT_GE(log.count(LogCode::FileWriteFailed), 1u);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getLabel()->getString(), kovas::KOVAS_LocalizedString("drawingNotKept", ""));
    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(filesIn(folder()), 0u) << "no half-written drawing";
    // Room again: the next Back keeps it and leaves.
    h().tap(boxButton("btnok.png"));
    wait(1.f);
    leave();
    EXPECT_EQ(filesIn(folder()), 3u);
}

// Yes to leaving the game with the disk full: the game goes on with the drawing on screen and
// a box saying it could not be kept; once there is room, the next yes keeps it and ends.
TEST_F(KeptDrawingsTest, LeavingTheGameWithAFullDiskKeepsTheDrawingAndTheGame) {
    start();
    QuitQuestion::listenForQuitRequests();
    settle();
    draw(kSunMiddle, kSkyBelowSun);
    const std::vector<std::uint8_t> before = pixels();
    auto quitAnsweredYes = [this] {
        h().closeWindow();
        ASSERT_NE(box(), nullptr);
        ASSERT_EQ(box()->getTag(), QuitQuestion::kTag);
        wait(1.05f);
        h().tap(boxButton("btnok.png"));
    };
    tests::LogCapture log;
    {
        tests::FullDisk full;
        quitAnsweredYes();
        wait(1.f);
    }
    EXPECT_FALSE(engine::scene::Director::getInstance().isEnding());
    ASSERT_NE(page(), nullptr);
    EXPECT_GE(log.count(LogCode::FileWriteFailed), 1u);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getLabel()->getString(), kovas::KOVAS_LocalizedString("drawingNotKept", ""));
    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(filesIn(folder()), 0u);

    h().tap(boxButton("btnok.png"));
    wait(1.f);
    quitAnsweredYes();
    EXPECT_TRUE(engine::scene::Director::getInstance().isEnding());
    EXPECT_EQ(filesIn(folder()), 3u) << "kept before the game ended";
}

}  // namespace
}  // namespace paint_test
