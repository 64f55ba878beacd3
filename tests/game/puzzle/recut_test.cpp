// A theme's puzzle with the grown-up's choice of pieces: fewer (4 to 6), as drawn, or more
// (16 to 24). The pieces put back at their places rebuild the theme's picture exactly away from
// their rim; on the page every piece fits the window at the board's scale, lies on the picture
// when home, and the puzzle is solved by dragging as the drawn one is; the colouring page is
// the theme's own whatever the choice; a stored word the game does not know plays as drawn.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "KOVAS/pages/KOVAS_PieceCount.h"
#include "KOVAS/pages/KOVAS_PositionsObj.h"
#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "game/pages/mainPageLayer.h"
#include "game/puzzle/ThemeRecut.h"
#include "tests/game/puzzle/PuzzlePageFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PieceRebuild.h"

namespace puzzle_test {
namespace {

using engine::core::Rect;
using engine::core::Vec2;
using engine::render::Image;
using engine::storage::SettingsStore;
using kovas::KOVAS_PieceCount;
using Choice = KOVAS_PieceCount::Choice;

const char* nameOf(Choice choice) {
    return KOVAS_PieceCount::word(choice).data();
}

struct Cut {
    std::vector<Image> pieces;
    std::vector<Vec2> positions;  // top-left corners in the picture
};

std::string assetPath(const std::string& name) {
    return engine::storage::FileUtils::getInstance().fullPathForFilename(name);
}

// The drawn pieces as the build cut them, or the picture cut again for the choice.
Cut piecesFor(int theme, Choice choice) {
    Cut cut;
    if (const auto range = KOVAS_PieceCount::range(choice)) {
        auto made = game::ThemeRecut::cutPicture(assetPath(game::ThemeRecut::pictureName(theme)),
                                                 *range, 11);
        if (!made) return cut;
        cut.pieces = std::move(made->pieces);
        cut.positions = std::move(made->positions);
        return cut;
    }
    const kovas::KOVAS_PositionsObj layout(theme, {1024.f, 768.f});
    cut.positions = layout.getPositions();
    for (std::size_t k = 1; k <= cut.positions.size(); ++k) {
        Image piece;
        piece.initWithFile(assetPath(std::to_string(theme) + "_" + std::to_string(k) + ".png"));
        cut.pieces.push_back(std::move(piece));
    }
    return cut;
}

class RecutTest : public PuzzlePageTest {
  protected:
    void TearDown() override {
        PuzzlePageTest::TearDown();
        game::ThemeRecut::shared().waitForWorker();
        game::ThemeRecut::shared().setSeed(std::nullopt);
        if (!previousSettings_.empty()) SettingsStore::getInstance().open(previousSettings_);
    }

    // The harness on fresh settings holding `choice`.
    void begin(engine::core::Size window, Choice choice) {
        start(window);
        if (previousSettings_.empty())
            previousSettings_ = SettingsStore::getInstance().getFilePath();
        SettingsStore::getInstance().open(h().writableFolder() + "/settings.json");
        KOVAS_PieceCount::store(choice);
        game::ThemeRecut::shared().setSeed(5);
    }

    std::string previousSettings_;
};

const Choice kChoices[] = {Choice::Fewer, Choice::AsDrawn, Choice::More};
const int kThemes[] = {1, 3, 6, 9};

TEST_F(RecutTest, PiecesRebuildTheThemesPictureAwayFromTheirRim) {
    start({1024, 768});
    for (int theme : kThemes) {
        Image picture;
        ASSERT_TRUE(picture.initWithFile(assetPath(game::ThemeRecut::pictureName(theme))));
        for (Choice choice : kChoices) {
            SCOPED_TRACE("theme " + std::to_string(theme) + ", " + nameOf(choice));
            const Cut cut = piecesFor(theme, choice);
            const std::size_t count = cut.pieces.size();
            if (const auto range = KOVAS_PieceCount::range(choice)) {
                EXPECT_GE(count, static_cast<std::size_t>(range->fewest));
                EXPECT_LE(count, static_cast<std::size_t>(range->most));
            } else {
                EXPECT_GE(count, 8u);
            }
            EXPECT_EQ(tests::firstRebuildFault(picture, cut.pieces, cut.positions), "");
        }
    }
}

// On the page as the main page opens it, for each choice, a few themes and two window shapes:
// the pieces the choice asks for, each inside the window at the board's scale and lying on
// the picture when home, and every one dragged home ends the puzzle once.
TEST_F(RecutTest, EveryChoiceFitsTheWindowAndIsSolvedByDragging) {
    const engine::core::Size windows[] = {{640, 400}, {512, 384}};
    for (const auto& window : windows)
        for (int theme : {1, 6}) {
            for (Choice choice : kChoices) {
                SCOPED_TRACE(std::to_string(static_cast<int>(window.width)) + " wide, theme " +
                             std::to_string(theme) + ", " + nameOf(choice));
                begin(window, choice);
                game::ThemeRecut::shared().prepare(theme);
                game::puzzlePageLayer* page = openReady(theme);
                ASSERT_NE(page, nullptr);
                const auto& pieces = page->getPieces();
                const kovas::KOVAS_PositionsObj drawn(theme, window);
                if (const auto range = KOVAS_PieceCount::range(choice)) {
                    EXPECT_GE(pieces.size(), static_cast<std::size_t>(range->fewest));
                    EXPECT_LE(pieces.size(), static_cast<std::size_t>(range->most));
                } else {
                    EXPECT_EQ(pieces.size(), drawn.getPositions().size());
                }
                // The board is the theme's picture at its usual place and size.
                const kovas::KOVAS_TouchObject* board = page->getBoard();
                ASSERT_NE(board, nullptr);
                EXPECT_EQ(board->getContentSize().width, 1024.f);
                EXPECT_FLOAT_EQ(page->getLayoutRecord()->getPuzzleScale(), drawn.getPuzzleScale());
                const Rect boardBox = board->getBoundingBox();
                for (const Piece* piece : pieces) {
                    const Rect box = piece->getBoundingBox();
                    EXPECT_FLOAT_EQ(piece->getScale(), board->getScale());
                    EXPECT_LE(box.size.width, window.width);
                    EXPECT_LE(box.size.height, window.height);
                    EXPECT_GE(box.getMinX(), 0.f);
                    EXPECT_LE(box.getMaxX(), window.width);
                    EXPECT_GE(box.getMinY(), 0.f);
                    EXPECT_LE(box.getMaxY(), window.height);
                    const Vec2 home = piece->getFinalPosition();
                    EXPECT_GE(home.x - box.size.width / 2, boardBox.getMinX() - 0.5f);
                    EXPECT_LE(home.x + box.size.width / 2, boardBox.getMaxX() + 0.5f);
                    EXPECT_GE(home.y - box.size.height / 2, boardBox.getMinY() - 0.5f);
                    EXPECT_LE(home.y + box.size.height / 2, boardBox.getMaxY() + 0.5f);
                }
                for (Piece* piece : pieces) {
                    place(piece);
                    EXPECT_TRUE(piece->getLocked());
                }
                EXPECT_TRUE(page->getPuzzleCompleted());
                EXPECT_EQ(soundCount("wow.mp3"), 1u);
                EXPECT_EQ(soundCount("servicebell.mp3"), pieces.size());
            }
        }
}

// The pieces of a re-cut puzzle are a new cut each time, the textures of the one before leave
// the cache, and the page's snap and shadow work on pictures made in memory.
TEST_F(RecutTest, ARecutPuzzleSnapsAtThreePercentAndShowsItsShadow) {
    begin({1024, 768}, Choice::More);
    game::puzzlePageLayer* page = openReady(3);
    ASSERT_NE(page, nullptr);
    Piece* piece = page->getPieces().at(4);
    const Vec2 held = carry(piece, {0.f, 3.1f * 768.f / 100.f});
    EXPECT_FALSE(piece->getLocked());
    ASSERT_NE(piece->getShadow(), nullptr);
    EXPECT_EQ(piece->getShadow()->getContentSize(), piece->getContentSize());
    h().touchMoved(0, piece->getFinalPosition() + held + Vec2(0.f, 2.9f * 768.f / 100.f));
    EXPECT_TRUE(piece->getLocked());
    h().touchEnded(0, piece->getFinalPosition() + held);
}

TEST_F(RecutTest, TheColouringPageStaysTheThemesOwn) {
    for (Choice choice : kChoices) {
        SCOPED_TRACE(nameOf(choice));
        begin({1024, 768}, choice);
        game::puzzlePageLayer* page = openReady(4);
        ASSERT_NE(page, nullptr);
        // The paint page reads the theme's own layout and outline, whatever the puzzle was.
        const kovas::KOVAS_PositionsObj paint(4, {1024.f, 768.f});
        EXPECT_FLOAT_EQ(page->getLayoutRecord()->getPaintScale(), paint.getPaintScale());
        EXPECT_EQ(page->getLayoutRecord()->getPaintOffsetY(), paint.getPaintOffsetY());
        page->buttonPaintCallback(nullptr);
        h().runFor(2.5f);
        ASSERT_NE(otherPage(), nullptr);
        EXPECT_EQ(otherPage()->type, game::GameManager::SCENE_PAINT_PAGE);
    }
}

TEST_F(RecutTest, AWordTheGameDoesNotKnowPlaysAsDrawnAndKeepsTheOtherSettings) {
    const struct {
        const char* name;
        const char* json;
        bool logged;
    } cases[] = {
        {"unknown word", R"({"PUZZLE_PIECES": "lots", "SFX_DISABLED": true})", true},
        {"a number", R"({"PUZZLE_PIECES": 20, "SFX_DISABLED": true})", false},
        {"a switch", R"({"PUZZLE_PIECES": true, "SFX_DISABLED": true})", false},
        {"wrong case", R"({"PUZZLE_PIECES": "MORE", "SFX_DISABLED": true})", true},
    };
    start({640, 400});
    previousSettings_ = SettingsStore::getInstance().getFilePath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = h().writableFolder() + "/settings.json";
        std::ofstream(file) << c.json;
        SettingsStore::getInstance().open(file);
        tests::LogCapture log;
        EXPECT_EQ(KOVAS_PieceCount::stored(), Choice::AsDrawn);
        EXPECT_EQ(log.count(engine::core::LogCode::SettingInvalid), c.logged ? 1u : 0u);
        EXPECT_TRUE(SettingsStore::getInstance().getBool("SFX_DISABLED", false));
        game::puzzlePageLayer* page = openReady(2);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getPieces().size(),
                  kovas::KOVAS_PositionsObj(2, {640.f, 400.f}).getPositions().size());
    }
}

}  // namespace
}  // namespace puzzle_test
