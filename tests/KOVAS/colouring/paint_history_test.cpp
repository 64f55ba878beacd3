// Undo and redo on the paint surface, read back pixel by pixel: each stroke, tap, bucket fill,
// rubber stroke and clear-all is one step; redo is lost to a new step; undo past the oldest
// step does nothing. And the history on its own: memory bounded over 500 strokes on a
// 2048x1536 drawing with at least 50 steps kept.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "KOVAS/colouring/KOVAS_PaintHistory.h"
#include "bench/SyntheticStroke.h"
#include "tests/KOVAS/colouring/PaintFixture.h"

using kovas::KOVAS_PaintHistory;

namespace colouring_test {
namespace {

// Plays short scripts of drawing acts on a paint surface and checks that undo and redo lead back
// to drawings seen earlier, then drives the history class alone on plain pixel buffers. A script
// keeps a copy of the drawing after each act, and its case tells which copy the last one must
// equal. The tests on the bare class call reset with the starting pixels, record after a change,
// and give undo and redo a callback that copies tiles into a buffer. That buffer must start as the
// last recorded drawing, because the tiles are laid over it.
enum class Act { Stroke, LowStroke, Tap, Bucket, Rubber, Clear, Undo, Redo, NoUndo, NoRedo };

// The modality holds for the whole script, so a Tap in a bucket case fills a region instead of
// leaving a stamp.
struct HistoryCase {
    const char* name;
    kovas::enPaintModality modality;
    std::vector<Act> acts;
    // The drawing expected at the end: as it was after this many acts (0: empty).
    int sameAsAfter;
};

// The number counts acts from 1, with refused ones included. In ANewStrokeDropsTheRedo it is 4,
// the drawing after the Tap: the fifth act, NoRedo, must fail and leave that drawing as it is.
const HistoryCase kHistoryCases[] = {
    {"StrokeStrokeUndoUndoRedoGivesTheFirstStroke",
     kovas::PaintModalityFree,
     {Act::Stroke, Act::LowStroke, Act::Undo, Act::Undo, Act::Redo},
     1},
    {"UndoThenRedoGivesBothStrokes",
     kovas::PaintModalityFree,
     {Act::Stroke, Act::LowStroke, Act::Undo, Act::Redo},
     2},
    {"UndoPastTheOldestStepDoesNothing",
     kovas::PaintModalityFree,
     {Act::Stroke, Act::Undo, Act::NoUndo, Act::NoUndo},
     0},
    {"ANewStrokeDropsTheRedo",
     kovas::PaintModalityFree,
     {Act::Stroke, Act::LowStroke, Act::Undo, Act::Tap, Act::NoRedo},
     4},
    {"ABucketFillIsOneStep", kovas::PaintModalityBucket, {Act::Bucket, Act::Tap, Act::Undo}, 1},
    {"TheRubberIsOneStep", kovas::PaintModalityFree, {Act::Stroke, Act::Rubber, Act::Undo}, 1},
    {"ClearAllIsOneStep",
     kovas::PaintModalityFree,
     {Act::Stroke, Act::LowStroke, Act::Clear, Act::Undo},
     2},
    {"ClearAllRedone",
     kovas::PaintModalityFree,
     {Act::Stroke, Act::Clear, Act::Undo, Act::Redo},
     2},
};

class PaintHistoryTest : public PaintTest, public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(PaintHistoryTest, DrawingAfterTheSteps) {
    const HistoryCase& c = GetParam();
    auto* surface = makeSurface(c.modality);
    ASSERT_NE(surface, nullptr);
    // Entry 0 is the untouched drawing, so entry n is the drawing after n acts and sameAsAfter can
    // be used as the index directly.
    std::vector<std::vector<std::uint8_t>> after{drawing().bytes()};
    ASSERT_TRUE(Drawing(after[0], kWidth).isEmpty());
    for (Act act : c.acts) {
        switch (act) {
            case Act::Stroke:
                harness_->drag({4.f, 40.f}, {60.f, 40.f}, 6);
                break;
            case Act::LowStroke:
                // This path stays at y 30 or below while Stroke runs along y 40, so the second
                // stroke paints pixels the first did not.
                harness_->drag({4.f, 4.f}, {60.f, 30.f}, 6);
                break;
            case Act::Tap:
                harness_->tap(kInRight);
                break;
            case Act::Bucket:
                surface->setBrushColor({0, 200, 0, 255});
                harness_->tap(kInLeft);
                // Back to red, so that a later act does not paint in the bucket's green.
                surface->setBrushColor({255, 0, 0, 255});
                break;
            case Act::Rubber:
                surface->setBrushRubber(true);
                // Covers x 4 to 30 of a stroke that runs to 60, so part of the stroke is left and
                // undo has to restore just the missing part.
                harness_->drag({4.f, 40.f}, {30.f, 40.f}, 4);
                surface->setBrushRubber(false);
                break;
            case Act::Clear:
                surface->clearPaint();
                break;
            case Act::Undo:
                EXPECT_TRUE(surface->undo());
                break;
            case Act::Redo:
                EXPECT_TRUE(surface->redo());
                break;
            case Act::NoUndo:
                EXPECT_FALSE(surface->undo());
                break;
            case Act::NoRedo:
                EXPECT_FALSE(surface->redo());
                break;
        }
        harness_->step(2);
        after.push_back(drawing().bytes());
        // Every act that draws must change the drawing, or the case shows nothing.
        if (act == Act::Stroke || act == Act::LowStroke || act == Act::Tap || act == Act::Bucket ||
            act == Act::Rubber) {
            EXPECT_NE(after.back(), after[after.size() - 2]) << "act " << after.size() - 1;
        }
    }
    // The index is at most the number of acts, since one entry was added per act after the first.
    EXPECT_TRUE(after.back() == after[static_cast<std::size_t>(c.sameAsAfter)]);
}

INSTANTIATE_TEST_SUITE_P(Steps, PaintHistoryTest, ::testing::ValuesIn(kHistoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two strokes must cost exactly two undos after a save and a load. A third undo that worked would
// mean that saving or loading had recorded a step of its own.
TEST_F(PaintTest, TheHistoryOutlivesTheBackground) {
    auto* surface = makeSurface(kovas::PaintModalityFree);
    harness_->drag({4.f, 40.f}, {60.f, 40.f}, 6);
    harness_->step();
    std::vector<std::uint8_t> one = drawing().bytes();
    harness_->drag({4.f, 4.f}, {60.f, 30.f}, 6);
    harness_->step();
    surface->saveRenderTexture();
    surface->loadRenderTexture();
    harness_->step(2);
    ASSERT_FALSE(drawing().isEmpty());
    EXPECT_TRUE(surface->undo());
    harness_->step();
    EXPECT_TRUE(drawing().bytes() == one);
    EXPECT_TRUE(surface->undo());
    EXPECT_FALSE(surface->undo());
    harness_->step();
    EXPECT_TRUE(drawing().isEmpty());
}

TEST(PaintHistory, FiveHundredStrokesAtFullSizeStayUnderTheBound) {
    constexpr int kW = 2048, kH = 1536;
    // 32 MiB, while one full copy of the drawing takes 2048 * 1536 * 4 bytes, or 12 MiB. Whole
    // copies would pass the bound at the third, so 50 steps fit only if a step stores less than
    // the drawing.
    constexpr std::size_t kBound = 32u << 20;
    KOVAS_PaintHistory history(kW, kH);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kW) * kH * 4, 0);
    history.reset(rgba.data());
    std::size_t most = 0;
    for (unsigned stroke = 0; stroke < 500; ++stroke) {
        bench::paintStroke(rgba, kW, kH, stroke);
        ASSERT_TRUE(history.record(rgba.data()));
        // The peak is kept, not the last value, because the count may fall again when old steps
        // are dropped.
        most = std::max(most, history.byteCount());
    }
    EXPECT_LT(most, kBound);
    EXPECT_GE(history.undoCount(), 50u);
    // Fifty undos and redos bring the drawing back exactly.
    std::vector<std::uint8_t> shown = rgba;
    // Tile rows are packed at w * 4 bytes while the drawing's rows are kW * 4 bytes apart, so the
    // copy goes row by row. A tile at x 2, y 1 starts at byte (2048 + 2) * 4 = 8200.
    auto write = [&shown](int x, int y, int w, int h, const std::uint8_t* tile) {
        for (int row = 0; row < h; ++row)
            std::memcpy(&shown[(static_cast<std::size_t>(y + row) * kW + x) * 4],
                        tile + static_cast<std::size_t>(row) * w * 4,
                        static_cast<std::size_t>(w) * 4);
    };
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(history.undo(write));
    // Without this check, undos that wrote nothing would still pass the comparison after the
    // redos.
    EXPECT_NE(shown, rgba);
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(history.redo(write));
    EXPECT_FALSE(history.redo(write));
    EXPECT_TRUE(shown == rgba);
    EXPECT_LT(history.byteCount(), kBound);
}

TEST(PaintHistory, TilesCutByTheDrawingsEdgeComeBackExactly) {
    // A square tile fits both 100 and 70 evenly only if its side divides 10; with other sizes the
    // tiles at the right or bottom edge are cut.
    constexpr int kW = 100, kH = 70;
    KOVAS_PaintHistory history(kW, kH);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kW) * kH * 4, 0), first;
    history.reset(rgba.data());
    // The values repeat every 251 bytes, which does not match the 400-byte rows: the byte one row
    // down differs by 39 (modulo 251), so a tile row put back in the wrong place shows.
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<std::uint8_t>(i * 7 % 251);
    ASSERT_TRUE(history.record(rgba.data()));
    first = rgba;
    // Byte 27996 of 28000, the first channel of the bottom right pixel, so the change falls in the
    // corner tile. Flipping all its bits is sure to alter it.
    rgba[(69 * kW + 99) * 4] ^= 0xff;
    ASSERT_TRUE(history.record(rgba.data()));
    // Same pixels as the last record, so no step is added; the two undos below would otherwise not
    // reach the empty drawing.
    EXPECT_FALSE(history.record(rgba.data()));
    std::vector<std::uint8_t> shown = rgba;
    auto write = [&shown](int x, int y, int w, int h, const std::uint8_t* tile) {
        for (int row = 0; row < h; ++row)
            std::memcpy(&shown[(static_cast<std::size_t>(y + row) * kW + x) * 4],
                        tile + static_cast<std::size_t>(row) * w * 4,
                        static_cast<std::size_t>(w) * 4);
    };
    ASSERT_TRUE(history.undo(write));
    EXPECT_TRUE(shown == first);
    ASSERT_TRUE(history.undo(write));
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](auto b) { return b == 0; }));
    EXPECT_FALSE(history.undo(write));
}

}  // namespace
}  // namespace colouring_test
