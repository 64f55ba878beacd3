// Playing the puzzle with injected touches: snapping at 3 % of the window height, placed
// pieces staying put, the end of the puzzle noticed once, the hint rocking a loose piece, every
// theme solved by dragging, and a drag cut short by a second finger, the system, Back or a box
// always ending with the piece let go where it is or snapped home.
#include <gtest/gtest.h>

#include "KOVAS/widgets/KOVAS_Button.h"
#include "KOVAS/widgets/KOVAS_MessageBox.h"
#include "game/pages/mainPageLayer.h"
#include "tests/game/puzzle/PuzzlePageFixture.h"

namespace puzzle_test {
namespace {

struct SnapCase {
    const char* name;
    float dx, dy;  // in percent of the window height
    bool snaps;
};

class Snapping : public PuzzlePageTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(Snapping, NearEnoughOnBothAxesSnapsHome) {
    const SnapCase& c = GetParam();
    start({1024, 768});
    game::puzzlePageLayer* page = openReady(3);
    ASSERT_NE(page, nullptr);
    Piece* piece = page->getPieces().at(2);
    const Vec2 home = piece->getFinalPosition();
    const Vec2 offset(c.dx * 768.f / 100.f, c.dy * 768.f / 100.f);
    carry(piece, offset);
    EXPECT_EQ(piece->getLocked(), c.snaps);
    EXPECT_EQ(soundCount("servicebell.mp3"), c.snaps ? 1u : 0u);
    EXPECT_EQ(callCount("impactFeedBack 2"), c.snaps ? 1u : 0u);
    if (c.snaps) {
        // Home at once, under the loose pieces; the rest of the touch moves nothing.
        EXPECT_EQ(piece->getPosition(), home);
        EXPECT_EQ(piece->getLocalZOrder(), 1);
        EXPECT_EQ(page->getSelectedPiece(), nullptr);
        h().touchMoved(0, home + Vec2(200, 0));
        EXPECT_EQ(piece->getPosition(), home);
    } else {
        EXPECT_EQ(page->getSelectedPiece(), piece);
        EXPECT_NEAR(piece->getPositionX(), home.x + offset.x, 0.01f);
        EXPECT_NEAR(piece->getPositionY(), home.y + offset.y, 0.01f);
    }
    h().touchEnded(0, home + offset);
    EXPECT_EQ(soundCount("piecetap.mp3"), c.snaps ? 0u : 1u);
    EXPECT_EQ(page->getSelectedPiece(), nullptr);
    EXPECT_TRUE(page->getPiecesReady());
    // Every piece shows again at once when the finger lifts.
    for (const Piece* other : page->getPieces())
        EXPECT_EQ(other->getOpacity(), 255);
    EXPECT_FALSE(page->getPuzzleCompleted());
}

INSTANTIATE_TEST_SUITE_P(Offsets, Snapping,
                         ::testing::Values(SnapCase{"Home", 0.f, 0.f, true},
                                           SnapCase{"RightInside", 2.9f, 0.f, true},
                                           SnapCase{"BelowInside", 0.f, -2.9f, true},
                                           SnapCase{"CornerInside", -2.9f, 2.9f, true},
                                           SnapCase{"RightOutside", 3.1f, 0.f, false},
                                           SnapCase{"AboveOutside", 0.f, 3.1f, false},
                                           SnapCase{"OneAxisOutside", 2.9f, -3.1f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PuzzlePageTest, DraggedPieceIsDrawnAboveAndTheOthersFadeAway) {
    start({1280, 800});
    game::puzzlePageLayer* page = openReady(1);
    ASSERT_NE(page, nullptr);
    Piece* piece = page->getPieces().at(0);
    const Vec2 finger = grip(piece);
    h().touchBegan(0, finger);
    h().runFor(0.3f);
    EXPECT_EQ(page->getSelectedPiece(), piece);
    EXPECT_TRUE(piece->isShadowShown());
    // The newest child of the loose layer: above the buttons and every other loose piece.
    const auto& children = page->getChildren();
    const auto above = std::find_if(children.begin(), children.end(),
                                    [](auto* child) { return child->getLocalZOrder() > 2; });
    EXPECT_EQ(*(above - 1), piece);
    for (const Piece* other : page->getPieces())
        if (other != piece) {
            EXPECT_EQ(other->getOpacity(), 0);
        }
    // The finger moves the piece by its own movement, and the centre stops at the edge.
    const Vec2 from = piece->getPosition();
    h().touchMoved(0, finger + Vec2(-3000, 0));
    EXPECT_EQ(piece->getPositionX(), 0.f);
    EXPECT_EQ(piece->getPositionY(), from.y);
    h().touchEnded(0, finger + Vec2(-3000, 0));
    EXPECT_FALSE(piece->isShadowShown());
    EXPECT_EQ(soundCount("piecetap.mp3"), 1u);
}

TEST_F(PuzzlePageTest, PlacedPieceCannotBePickedUpAgain) {
    start({1024, 768});
    game::puzzlePageLayer* page = openReady(2);
    ASSERT_NE(page, nullptr);
    Piece* piece = page->getPieces().at(0);
    // Loose, it lies on the scene with a flat shadow; home, it is flat in the picture.
    EXPECT_TRUE(piece->hasRestingShadow());
    place(piece);
    ASSERT_TRUE(piece->getLocked());
    EXPECT_FALSE(piece->hasRestingShadow());
    EXPECT_TRUE(page->getPieces().at(1)->hasRestingShadow());
    const Vec2 home = piece->getPosition();
    // A loose piece lying over it may be taken instead; the placed one never is.
    h().touchBegan(0, home);
    EXPECT_NE(page->getSelectedPiece(), piece);
    h().touchMoved(0, home + Vec2(150, 150));
    h().touchEnded(0, home + Vec2(150, 150));
    EXPECT_EQ(piece->getPosition(), home);
    EXPECT_TRUE(piece->getLocked());
    // The board plays nothing before the end.
    h().runFor(0.5f);
    EXPECT_EQ(soundCount("2.mp3"), 0u);
}

TEST_F(PuzzlePageTest, PiecesWaitForTheirFlightToEnd) {
    start({1024, 768});
    game::puzzlePageLayer* page = open(2);
    ASSERT_NE(page, nullptr);
    h().runFor(0.5f);
    Piece* piece = page->getPieces().at(0);
    const Vec2 at = piece->getPosition();
    const Vec2 finger = grip(piece);
    h().touchBegan(0, finger);
    EXPECT_EQ(page->getSelectedPiece(), nullptr);
    h().runFor(0.3f);
    // Touched in flight, it stops where it is.
    EXPECT_EQ(piece->getPosition(), at);
    h().touchEnded(0, finger);
}

// The last piece home with the finger still down: the bell at once, the cheer and applause
// when it lifts, the picture's own sound a second later, and never a second celebration.
TEST_F(PuzzlePageTest, FinishingIsNoticedOnceWhenTheFingerLifts) {
    start({1280, 800});
    game::puzzlePageLayer* page = openReady(7);
    ASSERT_NE(page, nullptr);
    const auto& pieces = page->getPieces();
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
        place(pieces[i]);
    EXPECT_FALSE(page->getPuzzleCompleted());
    carry(pieces.back(), {0, 0});
    EXPECT_TRUE(pieces.back()->getLocked());
    EXPECT_EQ(soundCount("servicebell.mp3"), pieces.size());
    EXPECT_EQ(soundCount("wow.mp3"), 0u);
    h().runFor(0.5f);
    EXPECT_EQ(soundCount("wow.mp3"), 0u);
    h().touchEnded(0, pieces.back()->getFinalPosition());
    const double liftedAt = h().clock().now();
    EXPECT_TRUE(page->getPuzzleCompleted());
    EXPECT_EQ(soundCount("wow.mp3"), 1u);
    EXPECT_GE(soundCount("applausi.mp3"), 1u);
    h().runFor(1.1f);
    const auto picture = sounds_->startedLike("7.mp3");
    ASSERT_EQ(picture.size(), 1u);
    EXPECT_NEAR(picture[0].at - liftedAt, 1.0, 0.02);
    // Touching placed pieces and the board again starts nothing new but the picture's sound.
    for (const Piece* piece : pieces)
        h().tap(piece->getPosition());
    h().runFor(1.f);
    EXPECT_EQ(soundCount("wow.mp3"), 1u);
    EXPECT_GE(soundCount("7.mp3"), 2u);
}

// The hint rocks the first loose piece every five seconds, never a placed one, and nothing
// once every piece is home.
TEST_F(PuzzlePageTest, HintRocksOnlyALoosePiece) {
    start({640, 480});
    game::puzzlePageLayer* page = open(6);
    ASSERT_NE(page, nullptr);
    const auto& pieces = page->getPieces();
    h().runFor(5.f - h().clock().now() + openedAt + 0.4f);
    EXPECT_NEAR(pieces[0]->getRotation(), 8.f, 0.5f);
    EXPECT_EQ(pieces[1]->getRotation(), 0.f);
    h().runFor(1.3f);
    EXPECT_NEAR(pieces[0]->getRotation(), 0.f, 0.01f);

    place(pieces[0]);
    const double next = openedAt + 10.f;
    h().runFor(static_cast<float>(next - h().clock().now()) + 0.4f);
    EXPECT_EQ(pieces[0]->getRotation(), 0.f);
    EXPECT_NEAR(pieces[1]->getRotation(), 8.f, 0.5f);

    for (std::size_t i = 1; i < pieces.size(); ++i)
        place(pieces[i]);
    ASSERT_TRUE(page->getPuzzleCompleted());
    for (int frame = 0; frame < 60 * 12; ++frame) {
        h().step();
        for (const Piece* piece : pieces)
            ASSERT_EQ(piece->getRotation(), 0.f);
    }
}

// Every theme, every piece dragged home in order: the puzzle ends once.
TEST_F(PuzzlePageTest, EveryThemeIsSolvedByDragging) {
    for (int theme = 1; theme <= 9; ++theme) {
        SCOPED_TRACE(theme);
        start({640, 480});
        game::puzzlePageLayer* page = openReady(theme);
        ASSERT_NE(page, nullptr);
        ASSERT_FALSE(page->getPieces().empty());
        for (Piece* piece : page->getPieces()) {
            place(piece);
            EXPECT_TRUE(piece->getLocked());
            EXPECT_EQ(piece->getPosition(), piece->getFinalPosition());
        }
        EXPECT_TRUE(page->getPuzzleCompleted());
        EXPECT_EQ(soundCount("wow.mp3"), 1u);
    }
}

// --- Drags cut short ---------------------------------------------------------------------

TEST_F(PuzzlePageTest, SecondFingerTakesNoPieceAndTheFirstDragGoesOn) {
    start({1280, 800});
    game::puzzlePageLayer* page = openReady(4);
    ASSERT_NE(page, nullptr);
    Piece* first = page->getPieces().at(0);
    Piece* second = page->getPieces().at(1);
    const Vec2 secondAt = second->getPosition();
    const Vec2 finger = grip(first);
    h().touchBegan(0, finger);
    h().touchBegan(1, secondAt);
    h().touchMoved(1, secondAt + Vec2(60, 60));
    EXPECT_EQ(second->getPosition(), secondAt);
    EXPECT_EQ(page->getSelectedPiece(), first);
    h().touchEnded(1, secondAt + Vec2(60, 60));
    EXPECT_EQ(page->getSelectedPiece(), first);
    const Vec2 at = first->getPosition();
    h().touchMoved(0, finger + Vec2(10, 0));
    EXPECT_EQ(first->getPositionX(), at.x + 10);
    h().touchEnded(0, finger + Vec2(10, 0));
    EXPECT_EQ(page->getSelectedPiece(), nullptr);
}

// However a drag is cut short, the piece ends loose where it was or at home, never raised with
// its shadow and the others hidden, and the next drag works.
struct CutCase {
    const char* name;
    int how;  // 0 system cancel, 1 box over the page, 2 cancel after snapping the last piece
};

class CutShort : public PuzzlePageTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutShort, PieceIsLetGoInASoundState) {
    start({1024, 768});
    game::puzzlePageLayer* page = openReady(8);
    ASSERT_NE(page, nullptr);
    const auto& pieces = page->getPieces();
    if (GetParam().how == 2) {
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
            place(pieces[i]);
        carry(pieces.back(), {0, 0});
        h().touchCancelled(0, pieces.back()->getPosition());
        // The cancelled touch placed the last piece: the puzzle still ends.
        EXPECT_TRUE(page->getPuzzleCompleted());
        EXPECT_EQ(soundCount("wow.mp3"), 1u);
        return;
    }
    Piece* piece = pieces.at(0);
    carry(piece, {120, 90});
    const Vec2 dropped = piece->getPosition();
    if (GetParam().how == 0) {
        h().touchCancelled(0, dropped);
    } else {
        page->showMessageBox("a box", 0, "", false, false, 0);
        h().step();
        // Under the box the finger no longer moves the piece, so it cannot snap.
        h().touchMoved(0, piece->getFinalPosition());
        EXPECT_EQ(piece->getPosition(), dropped);
    }
    h().runFor(0.3f);
    EXPECT_EQ(page->getSelectedPiece(), nullptr);
    EXPECT_FALSE(piece->getLocked());
    EXPECT_EQ(piece->getPosition(), dropped);
    EXPECT_FALSE(piece->isShadowShown());
    EXPECT_LE(piece->getLocalZOrder(), 2);
    for (const Piece* other : pieces)
        EXPECT_EQ(other->getOpacity(), 255);

    if (GetParam().how == 1) {
        // Pieces under the box stay put while it is shown.
        h().touchEnded(0, piece->getFinalPosition());
        const Vec2 otherAt = pieces[1]->getPosition();
        h().touchBegan(1, otherAt);
        h().touchMoved(1, otherAt + Vec2(40, 0));
        h().touchEnded(1, otherAt + Vec2(40, 0));
        EXPECT_EQ(pieces[1]->getPosition(), otherAt);
        page->removeMessageBox();
        h().runFor(1.f);
    }
    place(piece);
    EXPECT_TRUE(piece->getLocked());
}

INSTANTIATE_TEST_SUITE_P(Ways, CutShort,
                         ::testing::Values(CutCase{"SystemCancel", 0}, CutCase{"BoxOpens", 1},
                                           CutCase{"CancelAfterLastSnap", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Back in the middle of a drag leaves the page with the piece let go, not raised over the
// hidden others under the curtain; the back and paint buttons wait for the drag to end.
TEST_F(PuzzlePageTest, BackDuringADragLeavesWithThePieceLetGo) {
    start({1280, 800});
    game::puzzlePageLayer* page = openReady(5);
    ASSERT_NE(page, nullptr);
    Piece* piece = page->getPieces().at(0);
    carry(piece, {150, 100});
    h().tap(page->getPaintButton()->getPosition(), 1);
    h().tap(page->getBackButton()->getPosition(), 1);
    h().runFor(1.5f);
    EXPECT_EQ(page, this->page());
    EXPECT_EQ(page->getSelectedPiece(), piece);

    h().pressBack();
    EXPECT_EQ(page->getSelectedPiece(), nullptr);
    EXPECT_FALSE(piece->isShadowShown());
    h().step(2);
    for (const Piece* other : page->getPieces())
        EXPECT_EQ(other->getOpacity(), 255);
    h().runFor(2.5f);
    ASSERT_NE(otherPage(), nullptr);
    EXPECT_EQ(otherPage()->type, game::GameManager::SCENE_MAIN_PAGE);
}

TEST_F(PuzzlePageTest, PaintButtonLeadsToThePaintPage) {
    start({1280, 800});
    game::puzzlePageLayer* page = openReady(5);
    ASSERT_NE(page, nullptr);
    h().tap(page->getPaintButton()->getPosition());
    h().runFor(2.5f);
    ASSERT_NE(otherPage(), nullptr);
    EXPECT_EQ(otherPage()->type, game::GameManager::SCENE_PAINT_PAGE);
}

// A piece the child drops on a button goes under it: the button shows whole and a tap on it
// leaves the page, however much of it the piece covers.
TEST_F(PuzzlePageTest, APieceDroppedOnAButtonLeavesTheButtonItsTap) {
    struct Case {
        const char* name;
        kovas::KOVAS_Button* (game::puzzlePageLayer::*button)() const;
        int leadsTo;
    };
    const Case cases[] = {
        {"back", &game::puzzlePageLayer::getBackButton, game::GameManager::SCENE_MAIN_PAGE},
        {"paint", &game::puzzlePageLayer::getPaintButton, game::GameManager::SCENE_PAINT_PAGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({1280, 800});
        game::puzzlePageLayer* page = openReady(5);
        ASSERT_NE(page, nullptr);
        kovas::KOVAS_Button* button = (page->*c.button)();
        Piece* piece = page->getPieces().at(0);
        const Vec2 held = grip(piece) - piece->getPosition();
        h().touchBegan(0, piece->getPosition() + held);
        h().touchMoved(0, button->getPosition() + held);
        h().touchEnded(0, button->getPosition() + held);
        ASSERT_LT((piece->getPosition() - button->getPosition()).length(), 1.f);
        ASSERT_FALSE(piece->getLocked());
        page->sortAllChildren();
        const auto& children = page->getChildren();
        EXPECT_GT(std::find(children.begin(), children.end(), button),
                  std::find(children.begin(), children.end(), piece))
            << "the button is drawn above the piece";
        h().tap(button->getPosition());
        EXPECT_EQ(page->getSelectedPiece(), nullptr);
        h().runFor(2.5f);
        ASSERT_NE(otherPage(), nullptr);
        EXPECT_EQ(otherPage()->type, c.leadsTo);
    }
}

// The scatter of a given second is the same on every machine: the draws for a piece's place
// are made in a fixed order (64-bit ARM's compiler would otherwise take them the other way
// round, and there a piece came to lie under the paint button and took its tap).
TEST_F(PuzzlePageTest, TheScatterOfASecondIsTheSameOnEveryMachine) {
    start({1280, 800});
    game::puzzlePageLayer* page = openReady(5);
    ASSERT_NE(page, nullptr);
    const Vec2 expected[] = {{967, 483}, {503, 229}, {1132, 156}, {324, 625}};
    ASSERT_GE(page->getPieces().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(page->getPieces()[i]->getInitialPosition(), expected[i]) << "piece " << i + 1;
}

// The desktop's --theme: the main page, once entered, opens that theme as its button would.
TEST_F(PuzzlePageTest, StartThemeOpensItsPuzzleFromTheMainPage) {
    start({1280, 800});
    game::mainPageLayer::registerWithGameManager();
    game::mainPageLayer::setStartTheme(4);
    auto* manager = game::GameManager::sharedInstance();
    engine::scene::Director::getInstance().runWithScene(
        manager->getScene(manager->getMainScene(), false));
    h().step();
    EXPECT_NE(dynamic_cast<game::mainPageLayer*>(harness_->runningScene()->getChildren().front()),
              nullptr);
    h().runFor(2.5f);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(manager->getKey(), 4);
    EXPECT_EQ(game::PuzzleSelector::sharedInstance()->getThemeIndex(), 4);
    EXPECT_EQ(callCount("trackEvent Puzzle|Play|4|0"), 1u);
    EXPECT_FALSE(page()->getPieces().empty());
    // Only the first main page jumps: Back leads to a main page that stays.
    h().runFor(1.f);
    h().pressBack();
    h().runFor(4.f);
    EXPECT_NE(dynamic_cast<game::mainPageLayer*>(harness_->runningScene()->getChildren().front()),
              nullptr);
}

}  // namespace
}  // namespace puzzle_test
