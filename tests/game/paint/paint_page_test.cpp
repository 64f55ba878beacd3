// The paint page as a child uses it: the magic border switch and its setting, pens and the
// rubber, the brush chooser, the picture's fit, the pen strip's share of the window, clearing
// behind a question, saving to the gallery (read back from the file), the permission flow,
// background and foreground, Back at awkward moments, and missing pictures.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "KOVAS/language/KOVAS_LocalizedString.h"
#include "KOVAS/pages/KOVAS_PositionsObj.h"
#include "KOVAS/platform/KOVAS_Notifications.h"
#include "KOVAS/platform/KOVAS_NotifyResponse.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"
#include "game/app/Application.h"
#include "game/app/MainLoop.h"
#include "game/pages/PaintPaper.h"
#include "tests/game/paint/PaintPageFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/LogCapture.h"

namespace paint_test {
namespace {

using game::PaintPageLayer;

// Both names are matched against the fixture's record of played sounds. The case table empties
// that record once the page has settled, so the counts cover just the taps made inside a case.
constexpr const char* kPenSound = "tap2_fase1.mp3";
constexpr const char* kMagicSound = "sole.mp3";

// Opens a second store on the same file, so the answer comes from what is on disk and not from
// what the page holds in memory. The fallback is true, which means border off, so a false result
// proves that the page really wrote the setting.
bool storedBorderOff(const std::string& settingsFile) {
    return engine::storage::SettingsStore(settingsFile)
        .getBool(PaintPageLayer::kMagicSetting, true);
}

// How much of a pen's length shows inside both the window and the strip's visible band.
float penShare(PaintPageLayer* page, int tag) {
    // Works in window coordinates: the pen's two ends are converted from the menu's space, then
    // cut by the band on the left and by the nearer of band and window on the right. A pen running
    // from 500 to 560 in a window 540 wide, with the band starting further left, gives (540 - 500)
    // / 60, or two thirds. Nothing is clamped, so a pen wholly outside gives a negative share.
    // Heights play no part.
    game::ScrollableMenu* menu = page->getPensMenu();
    engine::scene::Node* item = menu->getChildByTag(tag);
    const engine::core::Rect box = item->getBoundingBox();
    const float left = menu->convertToWorldSpace(box.origin).x;
    const float right = menu->convertToWorldSpace({box.getMaxX(), box.getMaxY()}).x;
    const engine::core::Rect band = menu->getScissorRect();
    const float W = engine::scene::Director::getInstance().getWinSize().width;
    const float shown = std::min({right, W, band.getMaxX()}) - std::max(left, band.getMinX());
    return shown / (right - left);
}

// One test body runs the whole table, so a case must not rely on the page of the case before it.
// The lambdas capture nothing: they reach strokes, sounds and settings through the fixture
// reference, and the page pointer is the one start() has just returned.
TEST_F(PaintPageTest, EdgeCasesOfTheToolsAndTheLayout) {
    struct Case {
        const char* name;
        engine::core::Size window;
        std::function<void(PaintPageTest&, PaintPageLayer*)> run;
    };
    const Case cases[] = {
        {"first start: border off, strokes cross outlines",
         {640, 480},
         [](PaintPageTest& t, PaintPageLayer* page) {
             // The overlay on the magic button is the visible sign of free painting: shown while
             // the border is off, hidden while it is on. The next case checks the opposite pair.
             EXPECT_TRUE(page->getMagicOverlay()->isVisible());
             EXPECT_EQ(page->getSurface()->getPaintModality(), kovas::PaintModalityFree);
             t.stroke(t.onPicture(kSunMiddle), t.onPicture(kSkyBelowSun));
             // The stroke runs from inside the sun to the sky below it, and the two samples lie on
             // either side of the outline. In free painting both must be nearly opaque; with the
             // border on, the second one must stay at zero.
             EXPECT_GT(t.drawnAlpha(t.onPicture(kSunMiddle)), 200);
             EXPECT_GT(t.drawnAlpha(t.onPicture({890.f, 230.f})), 200);
         }},
        {"one tap on the magic button turns the border on and stores it",
         {640, 480},
         [](PaintPageTest& t, PaintPageLayer* page) {
             t.h().tap(PaintPageTest::worldOf(page->getMagicButton()));
             EXPECT_EQ(t.sounds_.count(kMagicSound), 1u);
             EXPECT_FALSE(page->getMagicOverlay()->isVisible());
             EXPECT_EQ(page->getSurface()->getPaintModality(), kovas::PaintModalityBorder);
             // Read while the page is still open, so the setting has to be written by the tap
             // itself and not on leaving.
             EXPECT_FALSE(storedBorderOff(t.settingsFile()));  // on disk at once
             t.stroke(t.onPicture(kSunMiddle), t.onPicture(kSkyBelowSun));
             EXPECT_GT(t.drawnAlpha(t.onPicture(kSunMiddle)), 200);
             EXPECT_EQ(t.drawnAlpha(t.onPicture({890.f, 230.f})), 0);
             // The next visit starts with the border on; a second tap turns it off again.
             PaintPageLayer* next = t.open();
             // From here on the case uses the new page that open() returned; the pointer passed in
             // belongs to the visit before and must not be used any more.
             EXPECT_EQ(next->getSurface()->getPaintModality(), kovas::PaintModalityBorder);
             EXPECT_FALSE(next->getMagicOverlay()->isVisible());
             t.h().tap(PaintPageTest::worldOf(next->getMagicButton()));
             EXPECT_TRUE(storedBorderOff(t.settingsFile()));
             // The count stays at the one from the first tap: turning the border off does not play
             // this sound.
             EXPECT_EQ(t.sounds_.count(kMagicSound), 1u);
         }},
        {"the pen already selected only clicks",
         {640, 480},
         [](PaintPageTest& t, PaintPageLayer* page) {
             // Tag 9 is the pen chosen when the page starts, so its position here already includes
             // the slide out of the strip. Tapping it again must not push it out a second time.
             engine::scene::Node* orange = page->getPensMenu()->getChildByTag(9);
             const Vec2 before = orange->getPosition();
             t.h().tap(t.pen(9));
             EXPECT_EQ(t.sounds_.count(kPenSound), 1u);
             EXPECT_EQ(page->getSelectedTag(), 9);
             EXPECT_EQ(page->getSurface()->getBrushColor(),
                       engine::core::Color4B(255, 180, 0, 255));
             // The wait gives a slide time to finish before the positions are compared; comparing
             // at once would miss a movement that had barely begun.
             t.wait(0.6f);
             EXPECT_EQ(orange->getPosition(), before);
             // Another pen slides out and the orange one back in.
             t.h().tap(t.pen(12));
             t.wait(0.6f);
             EXPECT_EQ(t.sounds_.count(kPenSound), 2u);
             EXPECT_EQ(page->getSelectedTag(), 12);
             EXPECT_EQ(page->getSurface()->getBrushColor(),
                       engine::core::Color4B(255, 153, 204, 255));
             // A resting pen sits at x 0 in the menu and the chosen one moves left, here by 400 /
             // 6, about 66.7 units. Checking both pens shows that exactly one of this pair is out
             // after the change.
             EXPECT_FLOAT_EQ(orange->getPositionX(), 0.f);
             EXPECT_FLOAT_EQ(page->getPensMenu()->getChildByTag(12)->getPositionX(), -400.f / 6.f);
         }},
        {"the rubber stays a rubber when the brush changes",
         {640, 480},
         [](PaintPageTest& t, PaintPageLayer* page) {
             // The stroke has to be painted with a pen before the rubber is picked; its pixel
             // count is the measure for how much the rubber takes away.
             t.stroke(t.onPicture(kSunMiddle), t.onPicture(kSkyBelowSun));
             const std::size_t painted = paintedPixels(t.drawing());
             t.h().tap(t.pen(PaintPageLayer::kRubberTag));
             EXPECT_EQ(page->getSelectedTag(), PaintPageLayer::kRubberTag);
             t.chooseBrush(1);
             // The chooser is asked as well, to prove that the brush did change: choosing 1 makes
             // the button with tag 2 the active one. Without this the rubber would not have been
             // tested across a change.
             EXPECT_EQ(page->getBrushChooser()->getActiveButton()->getTag(), 2);
             t.stroke(t.onPicture(kSunMiddle), t.onPicture(kSkyBelowSun));
             // Painting with white would add pixels; the rubber takes a good part away.
             EXPECT_LT(paintedPixels(t.drawing()), painted * 4 / 5);
             EXPECT_LT(t.drawnAlpha(t.onPicture(kSunMiddle)), 128);
         }},
        {"no paint while the chooser's row is out",
         {640, 480},
         [](PaintPageTest& t, PaintPageLayer* page) {
             t.h().tap(t.shownBrush());
             // Lets the row finish coming out, so that the stroke below is refused because the row
             // is open and not because something is still moving.
             t.wait(0.6f);
             EXPECT_TRUE(page->getBrushChooser()->getMenuVisible());
             t.stroke(t.onPicture(kSunMiddle), t.onPicture(kSkyBelowSun));
             EXPECT_EQ(paintedPixels(t.drawing()), 0u);
             t.h().tap(t.shownBrush());  // folded: painting again
             t.wait(0.3f);
             t.stroke(t.onPicture(kSunMiddle), t.onPicture(kSkyBelowSun));
             EXPECT_GT(paintedPixels(t.drawing()), 0u);
         }},
        {"picture fitted to the height on a wide window",
         {960, 540},
         [](PaintPageTest& t, PaintPageLayer* page) {
             // The expected numbers come from the same layout table the page uses, for the theme
             // under test, so a changed scale or offset there needs no change here. The offset is
             // a percentage of the window's height: an offset of 5 on a height of 540 would move
             // the centre up by 27.
             const kovas::KOVAS_PositionsObj layout(kTheme);
             const engine::core::Size W = t.window();
             const engine::core::Rect box =
                 page->getSurface()->getPictureSprite()->getBoundingBox();
             EXPECT_NEAR(box.size.height, W.height * layout.getPaintScale(), 0.5f);
             EXPECT_NEAR(box.getMidX(), W.width / 2.f, 0.5f);
             EXPECT_NEAR(box.getMidY(),
                         W.height / 2.f + W.height * layout.getPaintOffsetY() / 100.f, 0.5f);
         }},
        {"picture fitted to the width on a tall window",
         {540, 1170},
         [](PaintPageTest& t, PaintPageLayer* page) {
             // On a tall window the width is the tighter side, so the scale applies to the width.
             // Only the horizontal centre is checked here; the vertical place is left open.
             const kovas::KOVAS_PositionsObj layout(kTheme);
             const engine::core::Size W = t.window();
             const engine::core::Rect box =
                 page->getSurface()->getPictureSprite()->getBoundingBox();
             EXPECT_NEAR(box.size.width, W.width * layout.getPaintScale(), 0.5f);
             EXPECT_NEAR(box.getMidX(), W.width / 2.f, 0.5f);
         }},
        {"pens show three quarters on 2:1",
         {1080, 540},
         [](PaintPageTest&, PaintPageLayer* page) {
             // Pens 12 and 16 are unchosen, so they show the strip's plain share. The chosen pen
             // adds a sixth of its length to that: 0.75 + 0.167 gives about 0.917 here, and 0.333
             // + 0.167 gives the 0.5 of the 16:9 case.
             for (int tag : {12, 16})
                 EXPECT_NEAR(penShare(page, tag), 0.75f, 0.01f);
             // The chosen pen sticks out a further sixth.
             EXPECT_NEAR(penShare(page, 9), 0.75f + 1.f / 6.f, 0.01f);
         }},
        {"pens show a third on 16:9",
         {960, 540},
         [](PaintPageTest&, PaintPageLayer* page) {
             for (int tag : {12, 16})
                 EXPECT_NEAR(penShare(page, tag), 1.f / 3.f, 0.01f);
             EXPECT_NEAR(penShare(page, 9), 0.5f, 0.01f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintPageLayer* page = start(c.window);
        // Fatal on purpose of need: the case below goes straight through this pointer.
        ASSERT_NE(page, nullptr);
        // The strip has slid in.
        settle();
        // Cleared after the page has settled, so that a sound played while it opened cannot be
        // counted as the answer to a tap.
        sounds_.started.clear();
        c.run(*this, page);
    }
}

// On every window shape the picture lies on a white sheet: an ink edge runs just outside the
// picture on all four sides, so its lines end on the paper's edge, and the backdrop does not
// show through the picture's empty sky.
TEST_F(PaintPageTest, ThePictureLiesOnPaperWithAnInkEdge) {
    // The three shapes are 4:3, 16:10 and 2:1, so the picture's fit and the room around it differ
    // from one to the next.
    for (const engine::core::Size window :
         {engine::core::Size{640, 480}, engine::core::Size{800, 500},
          engine::core::Size{720, 360}}) {
        SCOPED_TRACE(std::to_string(int(window.width)) + "x" + std::to_string(int(window.height)));
        PaintPageLayer* page = start(window);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->getPaper(), nullptr);
        settle();
        for (engine::scene::Node* node :
             {static_cast<engine::scene::Node*>(page->getBackButton()), page->getToolBar(),
              static_cast<engine::scene::Node*>(page->getPensMenu()),
              static_cast<engine::scene::Node*>(page->getEraserMenu()),
              static_cast<engine::scene::Node*>(page->getUndoButton()),
              static_cast<engine::scene::Node*>(page->getRedoButton())})
            node->setVisible(false);
        // Hiding a node changes nothing in the last drawn frame; one more frame has to be drawn
        // before the screenshot, or the tools could still cover a sampled point.
        h().step();
        const engine::render::Image shot = h().screenshot();
        // Window y counts up from the bottom while the image's rows run down from the top, so the
        // row is flipped. In a 640x480 shot the point (100, 470) lies in row 9, at byte 4 * (9 *
        // 640 + 100) = 23440. The point must lie inside the window, as nothing checks the index.
        auto pixel = [&shot](float x, float y) {
            const std::uint8_t* p =
                shot.getData() + 4 * ((shot.getHeight() - 1 - int(y)) * shot.getWidth() + int(x));
            return engine::core::Color4B(p[0], p[1], p[2], p[3]);
        };
        // These are two opposite corners of the picture in the window: the lower left one, and the
        // upper right one, since picture coordinates are 1024 wide with y counted down from the
        // top.
        const Vec2 low = page->getPicturePosition();
        const Vec2 high = onPicture({1024.f, 0.f});
        // Half the edge's width beyond the picture is the middle of the ink line, which keeps the
        // sample away from the soft transitions on both of its sides.
        const float outside = game::PaintPaper::edgeWidth(window.height) / 2.f;
        const float midX = (low.x + high.x) / 2.f, midY = (low.y + high.y) / 2.f;
        for (const Vec2 at : {Vec2(low.x - outside, midY), Vec2(high.x + outside, midY),
                              Vec2(midX, low.y - outside), Vec2(midX, high.y + outside)}) {
            const engine::core::Color4B edge = pixel(at.x, at.y);
            // The sum of the three channels must stay under 200, so their average is below 67 of
            // 255: dark, but not necessarily pure black.
            EXPECT_LT(edge.r + edge.g + edge.b, 200) << "no ink edge at " << at.x << "," << at.y;
        }
        // The farm's sky in the picture's top-left corner is empty: the paper shows there.
        const Vec2 sky = onPicture({12.f, 12.f});
        // Compared exactly: a backdrop showing through even faintly would change the colour.
        EXPECT_EQ(pixel(sky.x, sky.y), (engine::core::Color4B{255, 255, 255, 255}));
    }
}

// The sheet with its edge and shadow, in the window.
engine::core::Rect paperBox(PaintPageLayer* page) {
    // The first part's box replaces the default rectangle instead of being joined to it, so the
    // default never counts as part of the sheet. After that the result grows to hold each further
    // part. A paper without children would give the default rectangle back.
    engine::core::Rect sheet;
    bool first = true;
    for (engine::scene::Node* part : page->getPaper()->getChildren()) {
        const engine::core::Rect box = worldBox(part);
        sheet = first ? box : sheet.unionWith(box);
        first = false;
    }
    return sheet;
}

// Nothing of the sheet a child colours on lies under a tool, on 4:3, 16:10 and 18:9, for every
// theme: not under the pens (the chosen one slid out of the strip), the rubber, the tool bar
// and its buttons, the back button or undo and redo.
TEST_F(PaintPageTest, ThePaperStandsClearOfEveryToolOnEveryShape) {
    using engine::core::Rect;
    // Three shapes by nine themes make 27 page starts. The trace names both, because a layout may
    // fit one theme's picture and fail with another's.
    for (const engine::core::Size shape :
         {engine::core::Size{640, 480}, engine::core::Size{640, 400},
          engine::core::Size{720, 360}}) {
        for (int theme = 1; theme <= 9; ++theme) {
            SCOPED_TRACE(std::to_string(int(shape.width)) + "x" +
                         std::to_string(int(shape.height)) + " theme " + std::to_string(theme));
            PaintPageLayer* page = start(shape, theme);
            ASSERT_NE(page, nullptr);
            ASSERT_NE(page->getPaper(), nullptr);
            settle();
            const Rect window{0.f, 0.f, shape.width, shape.height};
            const Rect sheet = paperBox(page);
            // For an upright rectangle it is enough that two opposite corners lie inside the
            // window; the other two share their coordinates.
            EXPECT_TRUE(window.containsPoint(sheet.origin) &&
                        window.containsPoint({sheet.getMaxX(), sheet.getMaxY()}))
                << "the sheet runs off the window";
            // The names serve the failure message only. The boxes are taken after the page has
            // settled, with the tools at their resting places and the chosen pen slid out.
            std::vector<std::pair<std::string, Rect>> tools = {
                {"back", worldBox(page->getBackButton())},
                {"undo", worldBox(page->getUndoButton())},
                {"redo", worldBox(page->getRedoButton())},
                {"tool bar", worldBox(page->getToolBar())},
            };
            // The bar's buttons are added one by one because a child node may reach beyond its
            // parent's box, so the bar's own box does not speak for them.
            for (engine::scene::Node* tool : page->getToolBar()->getChildren())
                tools.push_back({"bar tool " + std::to_string(tool->getTag()), worldBox(tool)});
            for (game::ScrollableMenu* menu : {page->getPensMenu(), page->getEraserMenu()})
                for (engine::scene::Node* pen : menu->getChildren()) {
                    Rect box = worldBox(pen);
                    // Only the part inside the strip's band shows.
                    const Rect band = menu->getScissorRect();
                    // A pen scrolled wholly out of the band covers nothing. It also has to be
                    // skipped before the cut below, where it would come out with a negative width
                    // or height.
                    if (!box.intersectsRect(band)) continue;
                    // The overlap of pen and band: the larger of the lower edges and the smaller
                    // of the upper ones, with the size as their difference. A pen from y 380 to
                    // 420 in a band ending at 400 is left with 380 to 400, a height of 20.
                    box = {std::max(box.getMinX(), band.getMinX()),
                           std::max(box.getMinY(), band.getMinY()),
                           std::min(box.getMaxX(), band.getMaxX()) -
                               std::max(box.getMinX(), band.getMinX()),
                           std::min(box.getMaxY(), band.getMaxY()) -
                               std::max(box.getMinY(), band.getMinY())};
                    tools.push_back({"pen " + std::to_string(pen->getTag()), box});
                }
            // Expectations and not assertions, so one run reports every tool that overlaps, with
            // both rectangles in the message.
            for (const auto& [name, box] : tools)
                EXPECT_FALSE(sheet.intersectsRect(box))
                    << "the sheet (" << sheet.getMinX() << ".." << sheet.getMaxX() << ", "
                    << sheet.getMinY() << ".." << sheet.getMaxY() << ") under the " << name << " ("
                    << box.getMinX() << ".." << box.getMaxX() << ", " << box.getMinY() << ".."
                    << box.getMaxY() << ")";
        }
    }
}

// A finger on the pens while they slide in from the top takes the strip: it stops under a
// still finger, follows a dragging one exactly, and once let go settles into its range and stays;
// a tap picks the pen it lands on and lets the strip slide on to where it was going.
TEST_F(PaintPageTest, AFingerOnTheStripWhileItSlidesInHoldsIt) {
    // An undisturbed run comes first, to learn where the strip comes to rest. The window has to be
    // the same size as in the loop below, since the tap case compares positions exactly.
    ASSERT_NE(start({640, 400}), nullptr);
    settle();
    const Vec2 slidIn = page()->getPensMenu()->getPosition();
    for (const bool drag : {true, false}) {
        SCOPED_TRACE(drag ? "drag" : "tap");
        PaintPageLayer* page = start({640, 400});
        ASSERT_NE(page, nullptr);
        game::ScrollableMenu* strip = page->getPensMenu();
        wait(1.f);
        // The rest of the test means something only while the strip is moving. If the slide ever
        // became shorter than the second waited here, this stops the test instead of letting it
        // pass on a strip at rest.
        ASSERT_TRUE(strip->isSliding());
        // A pen that shows inside the strip's band by now.
        int tag = 0;
        // Searches from the highest tag down and stops at the first pen whose point lies in the
        // band. Pen 9 is left out because it is already chosen: a tap on it could not show that a
        // pen was picked.
        for (int t = 16; t >= 1 && !tag; --t)
            if (t != 9 && strip->getScissorRect().containsPoint(pen(t))) tag = t;
        ASSERT_NE(tag, 0) << "no pen in sight a second into the slide";
        // Taken while no frame runs between here and the touch, so the moving pen is still under
        // the finger when it lands.
        const Vec2 at = pen(tag);
        if (!drag) {
            h().tap(at);
            EXPECT_EQ(page->getSelectedTag(), tag);
            // Waiting the full length of the intro is more than the slide still needs, so the
            // strip must have arrived exactly where the undisturbed run ended.
            wait(game::PaintPageLayer::kIntroSeconds);
            EXPECT_EQ(strip->getPosition(), slidIn);
            continue;
        }
        const Vec2 before = strip->getPosition();
        h().touchBegan(0, at);
        h().step();
        // The touch alone must end the slide, before the finger has moved at all.
        EXPECT_FALSE(strip->isSliding());
        wait(0.5f);
        EXPECT_EQ(strip->getPosition(), before) << "the strip slid on under a still finger";
        const float H = window().height;
        // Each move is measured from the first touch and not from the last move, so the fifth one
        // stands at 0.02 * 5 = 0.1 of the height. On a window 400 high that is 40 units down, and
        // the strip must have gone the same way.
        for (int k = 1; k <= 5; ++k) {
            h().touchMoved(0, {at.x, at.y - 0.02f * H * static_cast<float>(k)});
            h().step();
        }
        EXPECT_NEAR(strip->getPositionY(), before.y - 0.1f * H, 0.5f);
        h().touchEnded(0, {at.x, at.y - 0.1f * H});
        // After letting go, the strip may spring back into its range; the position is read once
        // that time is over.
        wait(game::ScrollableMenu::kBounceSeconds + 0.1f);
        const Vec2 rest = strip->getPosition();
        // Long enough for a forgotten remainder of the slide to show itself by pulling the strip
        // away from where it settled.
        wait(game::PaintPageLayer::kIntroSeconds);
        EXPECT_EQ(strip->getPosition(), rest) << "something moved the strip after it settled";
        // The range the strip may rest in runs from its start position up to one item's spacing
        // above the band's lower edge, with half a unit allowed for rounding at both ends.
        EXPECT_GE(rest.y, strip->getStartPosition().y - 0.5f);
        EXPECT_LE(rest.y, strip->getScissorRect().getMinY() + strip->getItemSpacing() + 0.5f);
        EXPECT_EQ(page->getSelectedTag(), 9) << "a drag picks no pen";
    }
}

TEST_F(PaintPageTest, SavedPictureHoldsBackgroundColouringAndOutlineOnly) {
    PaintPageLayer* page = start({800, 500});
    settle();
    stroke(onPicture(kSunMiddle), onPicture(kSkyBelowSun));
    h().tap(worldOf(page->getSaveButton()));
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getLabel()->getString(), kovas::KOVAS_LocalizedString("saveImage", ""));
    // Stops three frames short of the delay, counted at 60 frames a second, then goes four further
    // to end one past it. A delay of 0.5 seconds would mean looking at frames 27 and 31. The file
    // must be absent at the first look and present at the second.
    h().step(PaintPageLayer::kSaveDelaySeconds * 60.f - 3);
    EXPECT_TRUE(savedPictures().empty());
    h().step(4);
    const auto files = savedPictures();
    ASSERT_EQ(files.size(), 1u);
    engine::render::Image saved;
    // The picture is read back through the image loader, so the checks below are about what really
    // lies in the file.
    ASSERT_TRUE(saved.initWithFile(files.front().string()));
    EXPECT_EQ(saved.getWidth(), 800);
    EXPECT_EQ(saved.getHeight(), 500);

    // What the window shows with every tool, pen and box hidden is what the file holds.
    for (engine::scene::Node* node :
         {static_cast<engine::scene::Node*>(page->getBackButton()), page->getToolBar(),
          static_cast<engine::scene::Node*>(page->getPensMenu()),
          static_cast<engine::scene::Node*>(page->getEraserMenu()),
          static_cast<engine::scene::Node*>(page->getUndoButton()),
          static_cast<engine::scene::Node*>(page->getRedoButton()),
          static_cast<engine::scene::Node*>(box())})
        node->setVisible(false);
    // Draws one frame without the tools and the notice, so that the screenshot is the bare page
    // the file is compared with.
    h().step();
    engine::render::Image bare = h().screenshot();
    ASSERT_EQ(bare.getDataLength(), saved.getDataLength());
    // Counts single channel values that differ by more than 8, so small rounding is let through.
    // An 800x500 picture holds 1,600,000 of them, and fewer than 1600 may be off; a button or a
    // box left in the file would cover far more.
    std::size_t far = 0;
    for (std::size_t i = 0; i < bare.getDataLength(); ++i)
        far += std::abs(int(bare.getData()[i]) - int(saved.getData()[i])) > 8;
    EXPECT_LT(far, saved.getDataLength() / 1000) << "the file differs from the bare page";

    // Turns a window point into a byte position in the file's image, with the rows flipped because
    // the file starts at the top.
    auto pixel = [&saved](Vec2 at) {
        const std::uint8_t* p =
            saved.getData() +
            4 * ((saved.getHeight() - 1 - int(at.y)) * saved.getWidth() + int(at.x));
        return engine::core::Color4B(p[0], p[1], p[2], p[3]);
    };
    // The page starts with the orange pen, 255, 180, 0. The limits leave some room around that
    // colour but exclude both bare paper and the dark outline.
    const engine::core::Color4B painted = pixel(onPicture(kSunMiddle));
    EXPECT_GT(painted.r, 230);
    EXPECT_NEAR(painted.g, 180, 25);
    EXPECT_LT(painted.b, 40);
    // The outline lies over the colouring: the sun's rim stays dark.
    const engine::core::Color4B rim = pixel(onPicture({890.f, 46.f}));
    EXPECT_LT(rim.r + rim.g + rim.b, 150);
    // Where the back button stood on screen, the file shows the page under it.
    const Vec2 back = worldOf(page->getBackButton());
    // The back button was visible when the picture was saved, so a match with the bare page at its
    // middle shows that it was left out of the file. Full alpha shows that the spot was filled and
    // not just left clear.
    const engine::core::Color4B under = pixel(back);
    const std::uint8_t* shown =
        bare.getData() + 4 * ((bare.getHeight() - 1 - int(back.y)) * bare.getWidth() + int(back.x));
    EXPECT_NEAR(under.r, shown[0], 8);
    EXPECT_EQ(under.a, 255);
}

TEST_F(PaintPageTest, ClearAsksFirstAndOnlyYesEmptiesTheDrawing) {
    // The back key is one of the answers because it must count as a no, the same as the cancel
    // button.
    struct Case {
        const char* answer;
        bool emptied;
    };
    const Case cases[] = {{"btncancel.png", false}, {"back key", false}, {"btnok.png", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        PaintPageLayer* page = start();
        settle();
        stroke(onPicture(kSunMiddle), onPicture(kSkyBelowSun));
        const std::size_t painted = paintedPixels(drawing());
        // Without paint on the page the check for an emptied drawing would hold for every answer.
        ASSERT_GT(painted, 0u);
        h().tap(worldOf(page->getEraseButton()));
        ASSERT_NE(box(), nullptr);
        EXPECT_EQ(box()->getLabel()->getString(),
                  kovas::KOVAS_LocalizedString("deleteDraw_title", ""));
        EXPECT_EQ(paintedPixels(drawing()), painted);  // asked, not yet cleared
        wait(1.05f);
        if (std::string(c.answer) == "back key")
            h().pressBack();
        else
            h().tap(boxButton(c.answer));
        wait(0.5f);
        EXPECT_EQ(box(), nullptr);
        // Comparing two truth values checks both directions at once: after a no the drawing must
        // still have pixels, after a yes it must have none.
        EXPECT_EQ(paintedPixels(drawing()) == 0, c.emptied);
        // Nothing stays half-open: the page is still here, takes strokes and its Back key.
        EXPECT_EQ(this->page(), page);
        EXPECT_TRUE(page->isKeyBackButtonEnabled());
        // This says most after a yes, when the drawing is empty and only this stroke can put
        // pixels on it.
        stroke(onPicture(kSunMiddle), onPicture({890.f, 150.f}));
        EXPECT_GT(paintedPixels(drawing()), 0u);
    }
}

TEST_F(PaintPageTest, BackgroundThenForegroundKeepsTheDrawing) {
    PaintPageLayer* page = start();
    settle();
    stroke(onPicture(kSunMiddle), onPicture(kSkyBelowSun));
    const engine::render::Image before = drawing();
    // Observers run inside postNotification, which is why the emptied drawing and the written file
    // are checked straight after the post, without a frame in between.
    auto& centre = engine::core::NotificationCenter::getInstance();
    centre.postNotification(kovas::kNotifyEnterBackground);
    EXPECT_EQ(paintedPixels(drawing()), 0u);
    EXPECT_TRUE(std::filesystem::exists(h().writableFolder() + "/DrawingTexture.png"));
    centre.postNotification(kovas::kNotifyEnterForeground);
    // The drawing is looked at two frames after the return and not at once, to give the page time
    // to put it back.
    h().step(2);
    const engine::render::Image after = drawing();
    ASSERT_EQ(after.getDataLength(), before.getDataLength());
    // The largest difference of any channel may be 3 of 255 after the trip through the file. The
    // drawing given back from memory, in ADrawingFileGoneWhileAwayGivesTheDrawingBackFromMemory,
    // has to match exactly.
    int worst = 0;
    for (std::size_t i = 0; i < after.getDataLength(); ++i)
        worst = std::max(worst, std::abs(int(after.getData()[i]) - int(before.getData()[i])));
    EXPECT_LE(worst, 3);
    // The local pointer hides the fixture's page() method, hence this->. The same address shows
    // that the page stayed alive through the trip and was not built anew.
    EXPECT_EQ(this->page(), page);
}

TEST_F(PaintPageTest, AFailedBackgroundSaveKeepsTheDrawingOnScreen) {
    start();
    settle();
    auto& centre = engine::core::NotificationCenter::getInstance();
    const std::string file = h().writableFolder() + "/DrawingTexture.png";
    // A first trip that succeeds comes before the failing one, to show that the page removes its
    // file after use. Any file found later under that name is therefore the one the test puts
    // there.
    stroke(onPicture(kSunMiddle), onPicture(kSkyBelowSun));
    centre.postNotification(kovas::kNotifyEnterBackground);
    centre.postNotification(kovas::kNotifyEnterForeground);
    h().step(2);
    EXPECT_GT(paintedPixels(drawing()), 0u);
    EXPECT_FALSE(std::filesystem::exists(file)) << "a restored drawing's file is removed";
    // Another run left its drawing under the same name; this trip's save fails.
    ASSERT_TRUE(drawing().saveToFile(file, engine::render::Image::Format::Png));
    // Calls the handler behind the yes of the clearing question directly, without going through
    // the box. The page is now empty while the file still holds the stroke, so a restore from that
    // old file would be seen at once.
    page()->messageBox_Erase_result(nullptr);
    h().step(2);
    ASSERT_EQ(paintedPixels(drawing()), 0u);
    {
        // The block limits the full disk to the trip to the background: the disk has room again
        // before the return, so whatever happens then is due to the failed save alone.
        tests::LogCapture log;
        tests::FullDisk full;
        centre.postNotification(kovas::kNotifyEnterBackground);
        EXPECT_GE(log.count(engine::core::LogCode::FileWriteFailed), 1u);
    }
    centre.postNotification(kovas::kNotifyEnterForeground);
    h().step(2);
    // The old file is still a readable picture. The page has to know that its own save failed and
    // leave that file alone, or the stroke would come back.
    EXPECT_EQ(paintedPixels(drawing()), 0u) << "the cleared page stays cleared";
    // The history's base is still the cleared page: undo brings the stroke back.
    ASSERT_TRUE(page()->getSurface()->undo());
    EXPECT_GT(paintedPixels(drawing()), 0u);
}

TEST_F(PaintPageTest, ADrawingFileGoneWhileAwayGivesTheDrawingBackFromMemory) {
    start();
    settle();
    stroke(onPicture(kSunMiddle), onPicture(kSkyBelowSun));
    const engine::render::Image before = drawing();
    auto& centre = engine::core::NotificationCenter::getInstance();
    centre.postNotification(kovas::kNotifyEnterBackground);
    // Makes sure the drawing has really left the screen; otherwise the match at the end would
    // prove nothing about bringing it back.
    ASSERT_EQ(paintedPixels(drawing()), 0u);
    // The temporary stream overwrites the page's file and is closed at the end of this statement,
    // so the broken content is on disk before the foreground notification is posted.
    std::ofstream(h().writableFolder() + "/DrawingTexture.png") << "not a picture";
    tests::LogCapture log;
    centre.postNotification(kovas::kNotifyEnterForeground);
    h().step(2);
    EXPECT_GE(log.count(engine::core::LogCode::AssetDamaged), 1u);
    const engine::render::Image after = drawing();
    // Equal lengths are required first, because the comparison below reads the second buffer by
    // the length of the first.
    ASSERT_EQ(after.getDataLength(), before.getDataLength());
    EXPECT_TRUE(
        std::equal(after.getData(), after.getData() + after.getDataLength(), before.getData()));
}

// The same trip through the frame loop, on the events a phone sends: the page writes its
// drawing when SDL_APP_WILLENTERBACKGROUND arrives and draws it back after
// SDL_APP_DIDENTERFOREGROUND.
TEST_F(PaintPageTest, ThePhonesAppEventsTakeTheDrawingAwayAndBack) {
    PaintPageLayer* page = start();
    settle();
    stroke(onPicture(kSunMiddle), onPicture(kSkyBelowSun));
    const std::size_t painted = paintedPixels(drawing());
    ASSERT_GT(painted, 0u);
    // The application gets a fixed time, and the loop shares the window, renderer and clock of the
    // test harness. The page that start() opened is therefore the one that receives the events.
    game::Application app([] { return 1'700'000'000; });
    game::MainLoop loop(h().window(), h().renderer(), app, {&h().clock(), false});
    // Both events are queued before a single turn of the loop, which has to handle them together:
    // the page must have written its file by the time that turn ends.
    for (Uint32 type : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND}) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    ASSERT_TRUE(loop.turn());
    EXPECT_TRUE(loop.isAway());
    EXPECT_TRUE(std::filesystem::exists(h().writableFolder() + "/DrawingTexture.png"));
    for (Uint32 type : {SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND}) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    // Several turns, because the events and the drawing back may take more than one frame.
    // Afterwards the file must be gone, as after any successful restore.
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(loop.turn());
    EXPECT_FALSE(loop.isAway());
    EXPECT_FALSE(std::filesystem::exists(h().writableFolder() + "/DrawingTexture.png"))
        << "restored, and so removed";
    EXPECT_EQ(this->page(), page);
    // Compares the number of painted pixels with one percent to spare: with 20,000 painted, up to
    // 200 more or fewer are accepted.
    EXPECT_NEAR(static_cast<double>(paintedPixels(drawing())), static_cast<double>(painted),
                painted * 0.01);
}

TEST_F(PaintPageTest, BackWhileTheChooserPopsLeavesForTheMainPageCleanly) {
    start();
    settle();
    h().tap(shownBrush());
    // Proves that Back is pressed in the middle of the animation; with the row at rest this would
    // be just the ordinary way out.
    EXPECT_TRUE(page()->getBrushChooser()->isAnitionRunning());
    h().pressBack();
    h().runFor(0.2f);  // the row goes on popping behind the closing curtain
    wait(1.f);
    wait(1.1f);
    EXPECT_EQ(page(), nullptr);
    EXPECT_NE(pageOf<tests::StandInPage>(), nullptr);
    // Input has to be working again once the main page is up, both for the dispatcher as a whole
    // and for that page's Back key. If leaving at this moment kept either one off, the child would
    // be stuck there.
    EXPECT_TRUE(engine::scene::Director::getInstance().getEventDispatcher().isEnabled());
    EXPECT_TRUE(pageOf<tests::StandInPage>()->isKeyBackButtonEnabled());
}

TEST_F(PaintPageTest, BackButtonGoesToTheMainPage) {
    PaintPageLayer* page = start();
    settle();
    h().tap(worldOf(page->getBackButton()));
    wait(1.f);
    wait(1.1f);
    EXPECT_NE(pageOf<tests::StandInPage>(), nullptr);
}

TEST_F(PaintPageTest, PhotoPermissionDecidesWhetherAnythingIsWritten) {
    // The first two flags are what the platform will say about the photo permission: whether the
    // user has answered yet, and whether the answer was yes. The other fields are the expected
    // result.
    struct Case {
        const char* name;
        bool determined, granted;
        const char* boxText;  // null: no box
        std::size_t written;
    };
    const Case cases[] = {
        {"undecided: the platform asks, nothing yet", false, false, nullptr, 0},
        {"refused: the settings question", true, false, "errorSaveImg_privacy", 0},
        {"granted", true, true, "saveImage", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pictures folder is emptied for each case, so the number of files found is the number
        // this case wrote.
        std::filesystem::remove_all(gallery());
        PaintPageLayer* page = start();
        settle();
        bridge_->determined = c.determined;
        bridge_->granted = c.granted;
        h().tap(worldOf(page->getSaveButton()));
        wait(1.1f);
        if (c.boxText) {
            ASSERT_NE(box(), nullptr);
            EXPECT_EQ(box()->getLabel()->getString(), kovas::KOVAS_LocalizedString(c.boxText, ""));
        } else {
            EXPECT_EQ(box(), nullptr);
        }
        EXPECT_EQ(savedPictures().size(), c.written);
        // The two cases before the granted one hand nothing over, so the comparison holds whether
        // or not the count carries over from case to case. A second case that writes would have to
        // take that into account.
        EXPECT_EQ(bridge_->handedOver, static_cast<int>(c.written));
    }
    // The refused question's OK opens the settings.
    PaintPageLayer* page = start();
    settle();
    bridge_->granted = false;
    h().tap(worldOf(page->getSaveButton()));
    wait(1.1f);
    h().tap(boxButton("btnok.png"));
    // The refused case in the table left its box unanswered, so the one opening counted here comes
    // from this tap.
    EXPECT_EQ(bridge_->settingsOpened, 1);
}

TEST_F(PaintPageTest, PermissionGrantedLaterRepeatsTheSave) {
    std::filesystem::remove_all(gallery());
    PaintPageLayer* page = start();
    settle();
    bridge_->determined = false;
    h().tap(worldOf(page->getSaveButton()));
    wait(1.f);
    EXPECT_TRUE(savedPictures().empty());
    // The user said yes to the platform's question.
    bridge_->determined = true;
    // The answer is set on the bridge before the message is posted, so the page finds the
    // permission decided when it tries again. There is no second tap on the save button: the
    // message alone must lead to the one file.
    engine::core::NotificationCenter::getInstance().postNotification(
        kovas::kNotifyResponseMessage,
        kovas::KOVAS_NotifyResponse::create(kovas::NOTIFY_RESPONSE_PHOTO_PERMISSION_GRANTED,
                                            nullptr));
    wait(0.6f);
    EXPECT_EQ(savedPictures().size(), 1u);
    // Other answers do nothing.
    engine::core::NotificationCenter::getInstance().postNotification(
        kovas::kNotifyResponseMessage, kovas::KOVAS_NotifyResponse::create(4001, nullptr));
    // The same wait that was enough for the save above, so a save wrongly set off by another
    // message would have had time to appear.
    wait(0.6f);
    EXPECT_EQ(savedPictures().size(), 1u);
}

TEST_F(PaintPageTest, UnwritableGalleryTellsTheChildAndKeepsTheDrawing) {
    tests::LogCapture logs;
    // The pictures folder is a file: nothing can be written under it.
    std::filesystem::remove_all(std::filesystem::path(home_.path()) / "Pictures");
    // A plain file where a folder is needed makes writing below it fail whatever rights the user
    // has, while taking away write permission would not stop an administrator.
    home_.write("Pictures", "not a folder");
    PaintPageLayer* page = start();
    settle();
    stroke(onPicture(kSunMiddle), onPicture(kSkyBelowSun));
    const std::size_t painted = paintedPixels(drawing());
    h().tap(worldOf(page->getSaveButton()));
    // Goes just past the delay between the tap and the save, so that the writing has been started
    // before the test waits for it to end.
    wait(PaintPageLayer::kSaveDelaySeconds + 0.1f);
    // The failure is heard once the desktop's saving thread is done.
    bridge_->waitForSaves();
    // The saving thread's result reaches the page in a frame of the main loop, so one has to run
    // after the thread is done and before the box is looked at.
    h().step();
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getLabel()->getString(), kovas::KOVAS_LocalizedString("errorSaveImg", ""));
    // If the text were missing, both sides of the comparison above could be empty and still agree.
    EXPECT_NE(box()->getLabel()->getString(), "");
    // The saving notice does not come back to say it worked.
    wait(4.f);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getLabel()->getString(), kovas::KOVAS_LocalizedString("errorSaveImg", ""));
    EXPECT_EQ(paintedPixels(drawing()), painted);
    EXPECT_GE(logs.count(engine::core::LogCode::FileWriteFailed), 1u);
    wait(1.05f);
    h().tap(boxButton("btnok.png"));
    wait(0.5f);
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(paintedPixels(drawing()), painted);
}

// The game's assets seen through a folder of links that leaves some pictures out.
class AssetsWithout {
  public:
    // Links the entries of the present search folders into one temporary folder and makes that the
    // only search path. Names are matched exactly and at the top level; a subfolder is linked as a
    // whole, so a name left out here would still be found inside it.
    explicit AssetsWithout(const std::vector<std::string>& missing)
        : saved_(engine::storage::FileUtils::getInstance().getSearchPaths()) {
        for (const std::string& folder : saved_) {
            // Takes the errors in place of exceptions. A search folder that does not exist is
            // passed over, and when two folders hold the same name the second link fails, so the
            // entry of the earlier folder stays.
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
                const std::string name = entry.path().filename().string();
                if (std::find(missing.begin(), missing.end(), name) != missing.end()) continue;
                std::filesystem::create_symlink(entry.path(), links_.file(name), ec);
            }
        }
        engine::storage::FileUtils::getInstance().setSearchPaths({links_.path()});
    }
    // The body runs before the members are destroyed, so the real search paths are back before the
    // folder of links goes. Restoring in a destructor also covers a test that a fatal assertion
    // ends early.
    ~AssetsWithout() { engine::storage::FileUtils::getInstance().setSearchPaths(saved_); }

  private:
    tests::TempFolder links_;
    std::vector<std::string> saved_;
};

TEST_F(PaintPageTest, MissingPenOrToolPicturesLeaveThoseOutAndThePageWorks) {
    tests::LogCapture logs;
    // Has to stand before start(), since the page looks for its pictures while it is being built.
    AssetsWithout assets({"pen_4.png", "Eraser-icon.png"});
    PaintPageLayer* page = start();
    ASSERT_NE(page, nullptr);
    settle();
    EXPECT_EQ(page->getPensMenu()->getChildByTag(4), nullptr);
    // Sixteen pens less the one without a picture. The others keep their tags, which is why pen 12
    // can still be tapped by its number below.
    EXPECT_EQ(page->getPensMenu()->getChildrenCount(), 15u);
    EXPECT_EQ(page->getEraseButton(), nullptr);
    // The save button takes the clear button's slot: third of four.
    kovas::KOVAS_Button* save = page->getSaveButton();
    ASSERT_NE(save, nullptr);
    const float slot = page->getToolBar()->getContentSize().width / 4.f;
    // A button's right side lies on the right end of its slot. In a bar 400 wide a slot is 100, so
    // a button 80 wide in the third slot has its middle at 300 - 40 = 260.
    EXPECT_NEAR(save->getPositionX(), 3.f * slot - save->getBoundingBox().size.width / 2.f, 1.f);
    EXPECT_GE(logs.count(engine::core::LogCode::AssetMissing), 2u);
    // Pens and painting still work.
    h().tap(pen(12));
    EXPECT_EQ(page->getSelectedTag(), 12);
    stroke(onPicture(kSunMiddle), onPicture(kSkyBelowSun));
    EXPECT_GT(paintedPixels(drawing()), 0u);
}

TEST_F(PaintPageTest, WithoutStencilsTheBarHasThreeSlotsAndNoMagicButton) {
    start();
    // The switch is static and so outlives this test. It is on just while open() builds the page,
    // and is turned off before the first assertion, which could otherwise leave the test with the
    // switch still on for those that follow.
    kovas::KOVAS_MaskedPaintNode::forceStencilUnsupported(true);
    PaintPageLayer* page = open();
    kovas::KOVAS_MaskedPaintNode::forceStencilUnsupported(false);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getMagicButton(), nullptr);
    EXPECT_EQ(page->getSurface()->getPaintModality(), kovas::PaintModalityFree);
    const float slot = page->getToolBar()->getContentSize().width / 3.f;
    kovas::KOVAS_Button* erase = page->getEraseButton();
    // The clear button stands in the second of three slots here: with a bar 300 wide and a button
    // of 80, its middle is at 200 - 40 = 160.
    EXPECT_NEAR(erase->getPositionX(), 2.f * slot - erase->getBoundingBox().size.width / 2.f, 1.f);
}

}  // namespace
}  // namespace paint_test
