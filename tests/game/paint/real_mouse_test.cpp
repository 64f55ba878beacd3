// The paint page under a real mouse: SDL's button and motion events on the window's own queue,
// as many as a frame gathers. The player's loop of tapping a pen, waiting a little and drawing
// a short stroke must give every stroke in full, in the pen's colour, and paint nowhere else.
#include <gtest/gtest.h>

#include "engine/input/EventDispatcher.h"
#include "engine/render/Image.h"
#include "tests/game/paint/PaintPageFixture.h"

namespace paint_test {
namespace {

using game::PaintPageLayer;

class RealMouseTest : public PaintPageTest {
  protected:
    // Press, `moves` equal moves and the release, all delivered by the next frame.
    void quickStroke(Vec2 from, Vec2 to, int moves = 6) {
        h().mouseDown(from);
        for (int i = 1; i <= moves; ++i)
            h().mouseMove(from + (to - from) * (static_cast<float>(i) / moves));
        h().mouseUp(to);
        h().step();
    }
    void quickTap(Vec2 at) {
        h().mouseDown(at);
        h().mouseUp(at);
        h().step();
    }
    // The drawing's colour at a window point, unpremultiplied enough to tell pens apart.
    engine::core::Color4B drawnColour(const engine::render::Image& drawing, Vec2 at) const {
        const int x = static_cast<int>(at.x), y = drawing.getHeight() - 1 - static_cast<int>(at.y);
        const std::uint8_t* p = drawing.getData() + 4 * (y * drawing.getWidth() + x);
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST_F(RealMouseTest, StrokesGatheredIntoOneFrameAreDrawnToTheirEnd) {
    ASSERT_NE(start(), nullptr);
    settle();
    struct Case {
        const char* name;
        int moves;
    };
    // A release in the same frame as the moves, with one move or many before it.
    for (const Case c : {Case{"one move", 1}, Case{"six moves", 6}, Case{"twenty moves", 20}}) {
        SCOPED_TRACE(c.name);
        page()->getSurface()->clearPaint();
        const float y = window().height * 0.5f;
        const Vec2 from{window().width * 0.2f, y}, to{window().width * 0.6f, y};
        quickStroke(from, to, c.moves);
        h().step(2);
        const engine::render::Image drawing = this->drawing();
        for (float share : {0.f, 0.25f, 0.5f, 0.75f, 1.f}) {
            const Vec2 at = from + (to - from) * share;
            EXPECT_GT(drawnAlpha(drawing, at), 200) << "nothing drawn at " << share << " of it";
        }
    }
}

TEST_F(RealMouseTest, TapAPenWaitAndDrawLoopGivesEveryStrokeInItsPensColour) {
    ASSERT_NE(start(), nullptr);
    // The first tap comes while the pen strip is still sliding in.
    wait(PaintPageLayer::kIntroSeconds * 0.8f);
    const int pens[] = {9, 12, 5, 10, 13, 7, 8};
    const float rows = static_cast<float>(std::size(pens)) + 1.f;
    for (std::size_t k = 0; k < std::size(pens); ++k) {
        SCOPED_TRACE("stroke " + std::to_string(k));
        quickTap(pen(pens[k]));
        EXPECT_EQ(page()->getSelectedTag(), pens[k]);
        h().runFor(k % 2 ? 0.4f : 0.5f);
        const float y = window().height * (static_cast<float>(k) + 1.f) / rows;
        quickStroke({window().width * 0.15f, y}, {window().width * 0.45f, y});
        h().runFor(k % 2 ? 0.5f : 0.4f);
    }
    const engine::render::Image drawing = this->drawing();
    for (std::size_t k = 0; k < std::size(pens); ++k) {
        SCOPED_TRACE("stroke " + std::to_string(k));
        const float y = window().height * (static_cast<float>(k) + 1.f) / rows;
        const engine::core::Color4B want = PaintPageLayer::penColor(pens[k]);
        for (float x : {0.15f, 0.3f, 0.45f}) {
            const engine::core::Color4B got = drawnColour(drawing, {window().width * x, y});
            EXPECT_EQ(got.a, 255) << "at " << x;
            EXPECT_NEAR(got.r, want.r, 2) << "at " << x;
            EXPECT_NEAR(got.g, want.g, 2) << "at " << x;
            EXPECT_NEAR(got.b, want.b, 2) << "at " << x;
        }
    }
    // Nothing where no stroke went: the pen taps stayed on the pens.
    std::size_t beside = 0;
    for (int y = 0; y < drawing.getHeight(); y += 4)
        for (int x = static_cast<int>(window().width * 0.6f); x < drawing.getWidth(); x += 4)
            beside += drawnAlpha(drawing, {static_cast<float>(x), static_cast<float>(y)}) > 0;
    EXPECT_EQ(beside, 0u);
}

// A pen held while the page switches input off (a page change that ends up staying on this
// page) never hears its release; the strip must not keep waiting for it.
TEST_F(RealMouseTest, PenReleasedWhileInputWasOffLeavesTheStripWorking) {
    ASSERT_NE(start(), nullptr);
    settle();
    auto& dispatcher = engine::scene::Director::getInstance().getEventDispatcher();
    h().mouseDown(pen(12));
    h().step();
    dispatcher.setEnabled(false);
    h().mouseUp(pen(12));
    h().step();
    dispatcher.setEnabled(true);
    EXPECT_EQ(page()->getSelectedTag(), PaintPageLayer::kFirstPenTag) << "the release was unseen";
    quickTap(pen(7));
    EXPECT_EQ(page()->getSelectedTag(), 7);
    h().step(2);
    EXPECT_EQ(paintedPixels(drawing()), 0u) << "the tap on the pen painted beneath the strip";
}

}  // namespace
}  // namespace paint_test
