// Which piece a finger takes where the scattered pieces overlap: the one the child sees under
// the finger (the topmost whose picture has something there), and, where the finger is on no
// piece's picture, the first in the list whose rectangle holds it.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "tests/game/puzzle/PuzzlePageFixture.h"

namespace puzzle_test {
namespace {

using engine::core::Rect;

class PiecePickTest : public PuzzlePageTest {
  protected:
    static Rect worldBox(const Piece* piece) {
        const Rect box = piece->getBoundingBox();
        const Vec2 low = piece->getParent()->convertToWorldSpace(box.origin);
        const Vec2 high = piece->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    static bool seenAt(const Piece* piece, Vec2 world) {
        return piece->isOpaqueAt(piece->convertToNodeSpace(world)).value_or(false);
    }
    // A point of `inside`'s rectangle that passes `wanted`, on a grid; none when no point does.
    template <typename Wanted>
    static std::optional<Vec2> findPoint(const Piece* inside, Wanted wanted) {
        const Rect box = worldBox(inside);
        for (float y = box.getMinY() + 1.f; y < box.getMaxY(); y += 3.f)
            for (float x = box.getMinX() + 1.f; x < box.getMaxX(); x += 3.f)
                if (wanted(Vec2(x, y))) return Vec2(x, y);
        return std::nullopt;
    }
    Piece* pickAt(Vec2 at) {
        h().touchBegan(0, at);
        Piece* taken = page()->getSelectedPiece();
        h().touchEnded(0, at);
        h().runFor(0.5f);
        return taken;
    }
    // Theme 1's first two pieces, the second lying exactly over the first and drawn above it,
    // the other pieces out of the way.
    std::pair<Piece*, Piece*> overlappingPair() {
        start({1024, 768});
        EXPECT_NE(openReady(1), nullptr);
        Piece* first = page()->getPieces().at(0);
        Piece* second = page()->getPieces().at(1);
        const auto size = engine::scene::Director::getInstance().getWinSize();
        for (Piece* other : page()->getPieces())
            if (other != first && other != second) other->setPosition(-size.width, -size.height);
        second->setPosition(first->getPosition());
        page()->reorderChild(second, first->getLocalZOrder());
        return {first, second};
    }
};

TEST_F(PiecePickTest, TheFingerTakesThePieceItSeesEvenOverTheFirstInTheList) {
    const auto [first, second] = overlappingPair();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(pickAt(first->getPosition()), second) << "the piece on top, not the first listed";

    // The first drawn above now, but the finger on a transparent corner of its rectangle where
    // the second, beneath, has its picture.
    second->setPosition(worldBox(first).origin);
    page()->reorderChild(first, first->getLocalZOrder());
    const std::optional<Vec2> corner =
        findPoint(first, [&](Vec2 p) { return !seenAt(first, p) && seenAt(second, p); });
    ASSERT_TRUE(corner) << "no transparent corner of the first over the second";
    EXPECT_EQ(pickAt(*corner), second) << "a piece's empty corner is not the piece";
}

TEST_F(PiecePickTest, OnNoPiecesPictureTheFirstRectangleInTheListStillTakesIt) {
    const auto [first, second] = overlappingPair();
    ASSERT_NE(page(), nullptr);
    // Both rectangles hold the finger, neither picture has anything there.
    const std::optional<Vec2> empty = findPoint(first, [&](Vec2 p) {
        return !seenAt(first, p) && !seenAt(second, p) && worldBox(second).containsPoint(p);
    });
    ASSERT_TRUE(empty) << "no point empty in both";
    EXPECT_EQ(pickAt(*empty), first);
}

}  // namespace
}  // namespace puzzle_test
