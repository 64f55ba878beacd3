// A picture dropped onto the window, the way the desktop reports it: a good one becomes the
// tenth theme and its puzzle opens straight away on its plain background with 8 to 12
// pieces, which the player puts together; its paint button leads to the colouring page, or,
// for a picture with no shapes, says there is nothing to colour; a bad one leaves the player
// where they were with a box saying why.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "KOVAS/widgets/KOVAS_MessageBox.h"
#include "engine/storage/FileUtils.h"
#include "game/pages/KeptDrawings.h"
#include "game/personal/PersonalPicture.h"
#include "game/personal/PersonalTheme.h"
#include "tests/game/personal/FixturePictures.h"
#include "tests/game/puzzle/PuzzlePageFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace personal_test {
namespace {

using engine::render::Image;
using game::GameManager;

enum class Outcome { Colours, NothingToColour, Refused };

class PersonalDropTest : public puzzle_test::PuzzlePageTest {
  protected:
    // The stand-in main page, settled with input on.
    void startOnMainPage() {
        start({640.f, 480.f});
        engine::scene::Director::getInstance().runWithScene(
            GameManager::sharedInstance()->getScene(GameManager::SCENE_MAIN_PAGE, false));
        h().runFor(0.5f);
        game::PersonalTheme::listenForDrops();
        game::PersonalTheme::shared().setSeed(7);
    }
    void drop(const std::string& path) {
        h().dropFile(path);
        game::PersonalTheme::shared().waitForWorker();
        // The outcome arrives on the next frame, then the curtain goes up and down.
        h().runFor(2.5f);
    }
    static kovas::KOVAS_MessageBox* boxOn(engine::scene::Node* page) {
        for (engine::scene::Node* child : page->getChildren())
            if (auto* box = dynamic_cast<kovas::KOVAS_MessageBox*>(child)) return box;
        return nullptr;
    }

    tests::TempFolder pictures_;
    tests::LogCapture log_;
};

TEST_F(PersonalDropTest, ADroppedPictureOpensItsPuzzleOrSaysWhyNot) {
    using engine::core::LogCode;
    const struct {
        const char* name;
        std::string bytes;
        Outcome outcome;
        LogCode refusal = LogCode::None;
        const char* words = "";  // what the box of a refusal says, in English
    } cases[] = {
        {"cartoon.jpg", cartoon(600, 400).encode(Image::Format::Jpeg), Outcome::Colours},
        {"blank.png", nearlyBlank(500, 500).encode(Image::Format::Png), Outcome::NothingToColour},
        {"drawing.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>", Outcome::Refused,
         LogCode::AssetDecodeFailed, "Only PNG and JPEG pictures can become a puzzle."},
        {"thin.png",
         tests::TempFolder::read(std::string(QUINTARO_TEST_DATA_DIR) +
                                 "/bad-pictures/personal-thin-1x4096.png"),
         Outcome::Refused, LogCode::PictureShapeRefused,
         "That picture is too thin or too wide for a puzzle: its long side may be at most four "
         "times its short side."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startOnMainPage();
        ASSERT_NE(otherPage(), nullptr);
        drop(pictures_.write(c.name, c.bytes));
        if (c.outcome == Outcome::Refused) {
            ASSERT_NE(otherPage(), nullptr) << "the player is taken off the main page";
            EXPECT_EQ(otherPage()->type, GameManager::SCENE_MAIN_PAGE);
            kovas::KOVAS_MessageBox* box = boxOn(otherPage());
            ASSERT_NE(box, nullptr) << "no box says the picture was refused";
            EXPECT_EQ(box->getLabel()->getString(), c.words);
            EXPECT_EQ(log_.count(c.refusal), 1u);
            continue;
        }
        game::puzzlePageLayer* puzzle = page();
        ASSERT_NE(puzzle, nullptr) << "the picture's puzzle did not open";
        EXPECT_EQ(GameManager::sharedInstance()->getKey(), game::PersonalPicture::kThemeIndex);
        ASSERT_NE(game::PuzzleSelector::sharedInstance()->getSfondoPuzzle(), nullptr);
        EXPECT_GE(puzzle->getPieces().size(), 8u);
        EXPECT_LE(puzzle->getPieces().size(), 12u);
        // The board is the fitted picture, drawn at the themes' usual share of the window.
        ASSERT_NE(puzzle->getBoard(), nullptr);
        EXPECT_NEAR(puzzle->getBoard()->getPositionX(), 320.f, 0.5f);
        h().runFor(game::puzzlePageLayer::kFlyInSeconds);
        for (auto* piece : puzzle->getPieces())
            place(piece);
        EXPECT_TRUE(puzzle->getPuzzleCompleted());

        puzzle->buttonPaintCallback(nullptr);
        h().runFor(2.5f);
        if (c.outcome == Outcome::Colours) {
            ASSERT_NE(otherPage(), nullptr) << "the paint button did not lead on";
            EXPECT_EQ(otherPage()->type, GameManager::SCENE_PAINT_PAGE);
        } else {
            ASSERT_EQ(page(), puzzle) << "a picture with nothing to colour left its puzzle";
            EXPECT_NE(boxOn(puzzle), nullptr) << "no box says there is nothing to colour";
        }
    }
}

TEST_F(PersonalDropTest, EachPictureIsMadeInAFolderOfItsOwnAndTheThemeSwitchesAtOnce) {
    startOnMainPage();
    auto& theme = game::PersonalTheme::shared();
    auto& files = engine::storage::FileUtils::getInstance();
    const std::string first =
        pictures_.write("first.png", cartoon(600, 400).encode(Image::Format::Png));
    const std::string second =
        pictures_.write("second.png", cartoon(400, 600).encode(Image::Format::Png));
    drop(first);
    const std::string firstMade = theme.madeFolder(), firstDrawings = theme.drawingsFolder();
    ASSERT_FALSE(firstMade.empty());
    EXPECT_EQ(files.fullPathForFilename("10_dc.png"), firstMade + "10_dc.png");
    // The second picture while the first one's puzzle is in use.
    drop(second);
    const std::string secondMade = theme.madeFolder();
    EXPECT_NE(secondMade, firstMade);
    EXPECT_NE(theme.drawingsFolder(), firstDrawings);
    EXPECT_FALSE(std::filesystem::exists(firstMade)) << "the first picture's folder stays";
    const std::vector<std::string> paths = files.getSearchPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), firstMade), 0);
    EXPECT_EQ(paths.back(), secondMade);
    for (const char* name : {"10.png", "10_1.png", "10_dc.png"})
        EXPECT_EQ(files.fullPathForFilename(name), secondMade + name) << name;
    ASSERT_NE(page(), nullptr);
    EXPECT_GE(page()->getPieces().size(), 8u);
    // The first picture again finds the folder its drawings are kept in.
    drop(first);
    EXPECT_EQ(theme.drawingsFolder(), firstDrawings);
    EXPECT_EQ(game::KeptDrawings::forTheme(game::PersonalPicture::kThemeIndex).folder(),
              firstDrawings);
    EXPECT_EQ(firstDrawings.rfind(firstMade.substr(0, firstMade.rfind("made-")), 0), 0u)
        << "the drawings live in the picture's own folder";
}

}  // namespace
}  // namespace personal_test
