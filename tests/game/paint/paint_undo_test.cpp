// Undo and redo on the paint page: the two buttons stand clear of the pens, the tool bar, the
// back button and the picture for every theme on every screen shape from 4:3 to 18:9; they,
// Ctrl+Z and Ctrl+Shift+Z take strokes and a clear-all back and forth; the screenshots of a
// drawing undone and redone land under <build>/test-output/paint/.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/InputEvent.h"
#include "tests/game/paint/PaintPageFixture.h"

namespace paint_test {
namespace {

using engine::core::Rect;
using game::PaintPageLayer;

// One test measures boxes on the page, the other sends taps and key presses and compares the
// pixels of the drawing. The first starts a page for each pair of shape and theme and settles it
// before it reads any box. The second keeps an image after each stroke, then expects undo and redo
// to bring back those very bytes, saving screenshots through a small helper on the way. Both take
// their page from the fixture's start, so each pass of a loop works with the pointer it was just
// given.
TEST_F(PaintPageTest, UndoAndRedoStandClearOfEverythingOnEveryShape) {
    // The ratios run 640/480 = 1.33, 640/400 = 1.6, 640/360 = 1.78 and 720/360 = 2, from the
    // squarest window to the widest.
    const engine::core::Size shapes[] = {
        {640.f, 480.f}, {640.f, 400.f}, {640.f, 360.f}, {720.f, 360.f}};
    for (const auto& shape : shapes) {
        for (int theme = 1; theme <= 9; ++theme) {
            SCOPED_TRACE(std::to_string(int(shape.width)) + "x" +
                         std::to_string(int(shape.height)) + " theme " + std::to_string(theme));
            PaintPageLayer* page = start(shape, theme);
            // A fatal check leaves the whole test, so a missing page also ends the shapes and
            // themes still to come.
            ASSERT_NE(page, nullptr);
            settle();
            ASSERT_NE(page->getUndoButton(), nullptr);
            ASSERT_NE(page->getRedoButton(), nullptr);
            const Rect window{0.f, 0.f, shape.width, shape.height};
            // The pens and the rubber count by their scissor rectangles, the area they are clipped
            // to, while the tool bar and the back button count by their world boxes.
            std::vector<std::pair<const char*, Rect>> others = {
                {"tool bar", worldBox(page->getToolBar())},
                {"back", worldBox(page->getBackButton())},
                {"pens", page->getPensMenu()->getScissorRect()},
                {"rubber", page->getEraserMenu()->getScissorRect()},
            };
            others.push_back({"picture", inkBox(page, theme)});
            for (auto* button : {page->getUndoButton(), page->getRedoButton()}) {
                const Rect box = worldBox(button);
                // The box is axis-aligned, so when its origin and its opposite corner lie in the
                // window, all of it does.
                EXPECT_TRUE(window.containsPoint(box.origin) &&
                            window.containsPoint({box.getMaxX(), box.getMaxY()}));
                for (const auto& [name, other] : others)
                    EXPECT_FALSE(box.intersectsRect(other)) << "over the " << name;
            }
            // The list above holds neither of the two buttons, so their distance from each other
            // needs its own check.
            EXPECT_FALSE(
                worldBox(page->getUndoButton()).intersectsRect(worldBox(page->getRedoButton())));
        }
    }
}

void keep(testsupport::Harness& h, const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(QUINTARO_BUILD_DIR) / "test-output/paint";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(h.saveScreenshot((dir / (name + ".png")).string()));
}

TEST_F(PaintPageTest, ButtonsAndKeysUndoAndRedoStrokesAndTheClear) {
    enum class Way { Buttons, Keys };
    // Each way starts its own page, so the keys begin with an empty drawing and not with what the
    // buttons left.
    for (Way way : {Way::Buttons, Way::Keys}) {
        SCOPED_TRACE(way == Way::Buttons ? "buttons" : "keys");
        PaintPageLayer* page = start({1024.f, 768.f});
        settle();
        auto undo = [&] {
            if (way == Way::Buttons)
                h().tap(worldOf(page->getUndoButton()));
            else
                h().pressKey(engine::input::kKeyZ, engine::input::kModifierControl);
            h().step();
        };
        auto redo = [&] {
            if (way == Way::Buttons)
                h().tap(worldOf(page->getRedoButton()));
            else
                h().pressKey(engine::input::kKeyZ,
                             engine::input::kModifierControl | engine::input::kModifierShift);
            h().step();
        };
        EXPECT_FALSE(page->getSurface()->canUndo());
        stroke(onPicture(kSunMiddle), onPicture(kSkyBelowSun));
        h().step();
        const engine::render::Image one = drawing();
        h().tap(pen(3));
        stroke(onPicture({300.f, 500.f}), onPicture({700.f, 520.f}));
        h().step();
        const engine::render::Image two = drawing();
        if (way == Way::Buttons) keep(h(), "undo-1-drawn");
        // The lengths are compared first, so std::equal cannot read past the end of the second
        // image.
        auto same = [](const engine::render::Image& a, const engine::render::Image& b) {
            return a.getDataLength() == b.getDataLength() &&
                   std::equal(a.getData(), a.getData() + a.getDataLength(), b.getData());
        };
        // If the second stroke changed nothing, the undo check below would pass even with an undo
        // that does nothing.
        EXPECT_FALSE(same(one, two));
        undo();
        EXPECT_TRUE(same(drawing(), one));
        if (way == Way::Buttons) keep(h(), "undo-2-undone");
        undo();
        EXPECT_EQ(paintedPixels(drawing()), 0u);
        undo();  // nothing older: nothing changes
        EXPECT_EQ(paintedPixels(drawing()), 0u);
        // The drawing went from two strokes to one, to none, and stayed there. Two redos must
        // therefore reach the second stroke; had the extra undo counted as a step, they would stop
        // at the first.
        redo();
        redo();
        EXPECT_TRUE(same(drawing(), two));
        if (way == Way::Buttons) keep(h(), "undo-3-redone");
        // A clear by mistake comes back.
        page->messageBox_Erase_result(nullptr);
        h().step();
        EXPECT_EQ(paintedPixels(drawing()), 0u);
        // The clear is a single step: one undo brings back both strokes together.
        undo();
        EXPECT_TRUE(same(drawing(), two));
    }
}

}  // namespace
}  // namespace paint_test
