// The puzzle page as it is put together: the board fitted and raised by the layout, the
// buttons in the top corners, the pieces flying out of the centre to places inside the window
// that the same second always gives again, and the page a broken layout or a missing piece
// picture still leaves playable and leavable.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <utility>

#include "KOVAS/widgets/KOVAS_Button.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "tests/game/mainpage/PictureFolder.h"
#include "tests/game/puzzle/PuzzlePageFixture.h"
#include "tests/support/LogCapture.h"

namespace puzzle_test {
namespace {

using engine::core::LogCode;
using engine::core::Rect;
using engine::core::Size;
using engine::core::Vec2;

struct ShapeCase {
    const char* name;
    Size window;
};
// Small windows of each shape keep the software renderer quick.
const ShapeCase kShapes[] = {
    {"4x3", {512, 384}}, {"16x10", {640, 400}}, {"16x9", {640, 360}}, {"18x9", {720, 360}}};

class BoardShapes : public PuzzlePageTest, public ::testing::WithParamInterface<ShapeCase> {};

// Where the scatter put a piece: its box at its place, wherever its flight has it now.
Rect landedBox(const game::puzzlePageLayer::Piece* piece) {
    const Size size = piece->getBoundingBox().size;
    const Vec2 at = piece->getInitialPosition();
    return {at.x - size.width / 2, at.y - size.height / 2, size.width, size.height};
}

// The pieces of `page` whose place overlaps the back or the paint button.
std::vector<Vec2> piecesOnTheButtons(const game::puzzlePageLayer& page) {
    std::vector<Vec2> found;
    for (const auto* piece : page.getPieces())
        for (const kovas::KOVAS_Button* button : {page.getBackButton(), page.getPaintButton()})
            if (landedBox(piece).intersectsRect(button->getBoundingBox()))
                found.push_back(piece->getInitialPosition());
    return found;
}

// Every theme on every window shape: the board fitted by the layout's scale, the buttons in
// the corners, the pieces landed inside the window, each at the place the scatter chose, and
// their homes inside the board.
TEST_P(BoardShapes, EveryThemeLandsItsPiecesInsideTheWindow) {
    const Size window = GetParam().window;
    const float W = window.width, H = window.height;
    for (int theme = 1; theme <= 9; ++theme) {
        SCOPED_TRACE(theme);
        start(window);
        game::puzzlePageLayer* page = open(theme);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->getPiecesReady());
        h().runFor(1.45f);
        EXPECT_FALSE(page->getPiecesReady());
        h().runFor(0.1f);
        EXPECT_TRUE(page->getPiecesReady());

        kovas::KOVAS_TouchObject* board = page->getBoard();
        ASSERT_NE(board, nullptr);
        const auto* layout = page->getLayoutRecord();
        const auto size = board->getContentSize();
        const float fit = size.width / size.height > W / H ? W / size.width : H / size.height;
        EXPECT_FLOAT_EQ(board->getScale(), fit * layout->getPuzzleScale());
        EXPECT_FLOAT_EQ(board->getPositionY(), H / 2 + H * layout->getPuzzleOffsetY() / 100.f);
        EXPECT_EQ(board->getLocalZOrder(), 1);

        const Rect back = page->getBackButton()->getBoundingBox();
        EXPECT_NEAR(back.getMinX(), 0.f, 0.01f);
        EXPECT_NEAR(back.getMaxY(), H, 0.01f);
        EXPECT_NEAR(back.size.height, 0.166f * H, 0.01f);
        const Rect paint = page->getPaintButton()->getBoundingBox();
        EXPECT_NEAR(paint.getMaxX(), W, 0.01f);
        EXPECT_NEAR(paint.getMaxY(), H, 0.01f);
        EXPECT_NEAR(paint.size.height, 0.2f * H, 0.01f);

        const auto& pieces = page->getPieces();
        ASSERT_EQ(pieces.size(), layout->getPositions().size());
        const Rect boardBox = board->getBoundingBox();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const Piece* piece = pieces[i];
            EXPECT_EQ(piece->getPosition(), piece->getInitialPosition());
            const Rect box = piece->getBoundingBox();
            EXPECT_GE(box.getMinX(), 0.f);
            EXPECT_LE(box.getMaxX(), W);
            EXPECT_GE(box.getMinY(), 0.f);
            EXPECT_LE(box.getMaxY(), H);
            EXPECT_EQ(piece->getPositionX(), std::floor(piece->getPositionX()));
            EXPECT_EQ(piece->getLocalZOrder(), 2);
            EXPECT_FLOAT_EQ(piece->getScale(), board->getScale());
            // At home the piece lies on the picture.
            const Vec2 home = piece->getFinalPosition();
            const float hw = box.size.width / 2, hh = box.size.height / 2;
            EXPECT_GE(home.x - hw, boardBox.getMinX() - 0.5f);
            EXPECT_LE(home.x + hw, boardBox.getMaxX() + 0.5f);
            EXPECT_GE(home.y - hh, boardBox.getMinY() - 0.5f);
            EXPECT_LE(home.y + hh, boardBox.getMaxY() + 0.5f);
        }
    }
}

// Where the scatter puts a piece, it leaves both buttons clear: a piece there would hide the
// button and take the child's tap. Every theme, on each window shape, over several seconds of
// the clock (each second scatters differently).
TEST_P(BoardShapes, TheScatterLeavesTheButtonsClear) {
    const Size window = GetParam().window;
    for (int theme = 1; theme <= 9; ++theme) {
        for (std::uint32_t second = 0; second < 4; ++second) {
            SCOPED_TRACE("theme " + std::to_string(theme) + ", second " + std::to_string(second));
            start(window);
            game::puzzlePageLayer::setSecondsSource([second] { return kSeconds + second; });
            game::puzzlePageLayer* page = open(theme);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(piecesOnTheButtons(*page), std::vector<Vec2>{});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, BoardShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PuzzlePageTest, PiecesFlyOutOfTheCentre) {
    start({1280, 800});
    game::puzzlePageLayer* page = open(5);
    ASSERT_NE(page, nullptr);
    for (const Piece* piece : page->getPieces()) {
        EXPECT_NEAR(piece->getPositionX(), 640.f, 1.f);
        EXPECT_NEAR(piece->getPositionY(), 400.f, 1.f);
    }
    h().runFor(0.75f);
    for (const Piece* piece : page->getPieces()) {
        const Vec2 to = piece->getInitialPosition();
        const Vec2 at = piece->getPosition();
        // Halfway through, a piece is on its way: well off both ends of its flight.
        if ((to - Vec2(640, 400)).length() < 100.f) continue;
        EXPECT_GT((at - Vec2(640, 400)).length(), 20.f);
        EXPECT_GT((at - to).length(), 20.f);
    }
    h().runFor(0.8f);
    for (const Piece* piece : page->getPieces())
        EXPECT_EQ(piece->getPosition(), piece->getInitialPosition());
    EXPECT_EQ(callCount("trackScreen Puzzle Page"), 1u);
}

// The same second gives the same places; another second other places.
TEST_F(PuzzlePageTest, SameSecondSameScatter) {
    auto scatter = [this](std::uint32_t seconds) {
        start({1280, 800});
        game::puzzlePageLayer::setSecondsSource([seconds] { return seconds; });
        std::vector<Vec2> places;
        if (game::puzzlePageLayer* page = open(1))
            for (const Piece* piece : page->getPieces())
                places.push_back(piece->getInitialPosition());
        return places;
    };
    const auto first = scatter(1000);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(scatter(1000), first);
    EXPECT_NE(scatter(1001), first);
}

// Theme 4 as a 600 x 400 picture cut into `count` square pieces `side` pixels wide, piece k
// (from 0) at `place(k)` in the picture, the board at `scale` of the window.
void squarePieces(tests::PictureFolder& files, int count, int side, const char* scale,
                  const std::function<std::pair<int, int>(int)>& place) {
    files.picture("4.png", 600, 400);
    std::string pieces;
    for (int k = 0; k < count; ++k) {
        files.picture("4_" + std::to_string(k + 1) + ".png", side, side);
        const auto [x, y] = place(k);
        pieces += "<dict><integer>" + std::to_string(x) + "</integer><integer>" +
                  std::to_string(y) + "</integer></dict>";
    }
    const std::string s = scale;
    files.text("4-ipad-normal.xml",
               "<plist version=\"1.0\"><dict><dict><integer>0</integer><integer>0</integer>"
               "<dict>" +
                   pieces + "</dict></dict><puzzle><scala_4_3>" + s + "</scala_4_3><scala_16_10>" +
                   s + "</scala_16_10><scala_16_9>" + s + "</scala_16_9></puzzle></dict></plist>");
}

// Pieces small enough to find room land clear of each other; they may cover the board, which
// the scatter does not avoid.
TEST_F(PuzzlePageTest, SmallPiecesLandApart) {
    for (const ShapeCase& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        start(shape.window);
        tests::PictureFolder files;
        squarePieces(files, 12, 100, "0.5",
                     [](int k) { return std::pair(k % 4 * 150, k / 4 * 130); });
        game::puzzlePageLayer* page = openReady(4);
        ASSERT_NE(page, nullptr);
        const auto& all = page->getPieces();
        ASSERT_EQ(all.size(), 12u);
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Rect a = all[i]->getBoundingBox();
            EXPECT_TRUE(
                Rect(0, 0, shape.window.width, shape.window.height).containsPoint(a.origin));
            for (std::size_t j = i + 1; j < all.size(); ++j)
                EXPECT_FALSE(a.intersectsRect(all[j]->getBoundingBox())) << i + 1 << " " << j + 1;
        }
    }
}

// Pieces too large to find room apart still land off the buttons: those that find no free
// place are moved below them.
TEST_F(PuzzlePageTest, PiecesWithNoRoomApartStillLeaveTheButtonsClear) {
    for (const ShapeCase& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        start(shape.window);
        tests::PictureFolder files;
        squarePieces(files, 8, 300, "0.9", [](int) { return std::pair(0, 0); });
        for (std::uint32_t second = 0; second < 10; ++second) {
            SCOPED_TRACE(second);
            game::puzzlePageLayer::setSecondsSource([second] { return kSeconds + second; });
            game::puzzlePageLayer* page = open(4);
            ASSERT_NE(page, nullptr);
            ASSERT_EQ(page->getPieces().size(), 8u);
            EXPECT_EQ(piecesOnTheButtons(*page), std::vector<Vec2>{});
            for (const Piece* piece : page->getPieces())
                EXPECT_GE(landedBox(piece).getMinY(), 0.f);
        }
    }
}

// The game's assets seen through a folder of links that leaves out the named files.
class AssetsWithout {
  public:
    explicit AssetsWithout(std::set<std::string> left_out)
        : saved_(engine::storage::FileUtils::getInstance().getSearchPaths()) {
        namespace fs = std::filesystem;
        for (const std::string& folder : saved_) {
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(folder, ec)) {
                const std::string name = entry.path().filename().string();
                if (left_out.contains(name) || fs::exists(links_.file(name))) continue;
                fs::create_symlink(entry.path(), links_.file(name), ec);
            }
        }
        engine::storage::FileUtils::getInstance().setSearchPaths({links_.path()});
    }
    ~AssetsWithout() { engine::storage::FileUtils::getInstance().setSearchPaths(saved_); }
    const tests::TempFolder& folder() const { return links_; }

  private:
    std::vector<std::string> saved_;
    tests::TempFolder links_;
};

struct BrokenLayout {
    const char* name;
    const char* text;  // null: no file
    LogCode logged;
};

class BrokenLayouts : public PuzzlePageTest, public ::testing::WithParamInterface<BrokenLayout> {};

// A page without pieces still shows its background, board and buttons, and can be left.
TEST_P(BrokenLayouts, PageWithoutPiecesThatCanBeLeft) {
    const BrokenLayout& c = GetParam();
    start({1024, 768});
    AssetsWithout assets({"6-ipad-normal.xml"});
    if (c.text) assets.folder().write("6-ipad-normal.xml", c.text);
    tests::LogCapture log;
    game::puzzlePageLayer* page = openReady(6);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->getPieces().empty());
    EXPECT_EQ(log.count(c.logged), 1u);
    EXPECT_NE(game::PuzzleSelector::sharedInstance()->getSfondoPuzzle(), nullptr);
    EXPECT_EQ(game::PuzzleSelector::sharedInstance()->getSfondoPuzzle()->getParent(), page);
    ASSERT_NE(page->getBackButton(), nullptr);
    ASSERT_NE(page->getPaintButton(), nullptr);
    EXPECT_NE(page->getBoard(), nullptr);
    h().runFor(6.f);  // a hint with nothing to rock
    h().tap(page->getBackButton()->getPosition());
    h().runFor(2.5f);
    ASSERT_NE(otherPage(), nullptr);
    EXPECT_EQ(otherPage()->type, game::GameManager::SCENE_MAIN_PAGE);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenLayouts,
                         ::testing::Values(BrokenLayout{"Missing", nullptr, LogCode::AssetMissing},
                                           BrokenLayout{"NotXml", "<plist version=\"1.0\"><dict>",
                                                        LogCode::XmlParseFailed},
                                           BrokenLayout{"NoPieces",
                                                        "<plist version=\"1.0\"><dict/></plist>",
                                                        LogCode::AssetDamaged}),
                         [](const auto& info) { return std::string(info.param.name); });

// A layout naming more pieces than there are pictures: the missing one is left out, logged,
// and the puzzle is finished with the rest.
TEST_F(PuzzlePageTest, MissingPiecePictureIsLeftOut) {
    start({1280, 800});
    AssetsWithout assets({"9_4.png"});
    tests::LogCapture log;
    game::puzzlePageLayer* page = openReady(9);
    ASSERT_NE(page, nullptr);
    const auto& pieces = page->getPieces();
    EXPECT_EQ(pieces.size(), page->getLayoutRecord()->getPositions().size() - 1);
    EXPECT_GE(log.count(LogCode::AssetMissing), 1u);
    for (Piece* piece : std::vector<Piece*>(pieces))
        place(piece);
    EXPECT_TRUE(page->getPuzzleCompleted());
}

}  // namespace
}  // namespace puzzle_test
