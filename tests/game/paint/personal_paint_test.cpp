// The colouring page of a picture of the child's own: whatever the picture's shape and the
// window's, from 4:3 to 18:9, its frame stands clear of the tool bar and its buttons, the pens,
// the rubber, the back button and undo and redo, inside the window, and as large as the room
// between them allows. Pictures of the pages land under <build>/test-output/paint/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/personal/PersonalPicture.h"
#include "game/personal/PersonalTheme.h"
#include "tests/game/paint/PaintPageFixture.h"
#include "tests/game/personal/FixturePictures.h"

namespace paint_test {
namespace {

using engine::core::Rect;
using game::PaintPageLayer;
using game::PersonalPicture;

class PersonalPaintTest : public PaintPageTest {
  protected:
    // The picture made into the tenth theme, then its paint page.
    PaintPageLayer* startWith(engine::core::Size window, const engine::render::Image& picture) {
        start(window);
        const std::string path =
            pictures_.write("mine.png", picture.encode(engine::render::Image::Format::Png));
        game::PersonalTheme::shared().setSeed(3);
        game::PersonalTheme::shared().load(path);
        game::PersonalTheme::shared().waitForWorker();
        h().step();
        EXPECT_TRUE(game::PersonalTheme::shared().isReady());
        return open(PersonalPicture::kThemeIndex);
    }

    tests::TempFolder pictures_;
};

TEST_F(PersonalPaintTest, TheFrameStandsClearOfEveryToolOnEveryShape) {
    const engine::core::Size shapes[] = {
        {640.f, 480.f}, {640.f, 400.f}, {640.f, 360.f}, {720.f, 360.f}};
    const std::pair<const char*, engine::render::Image> pictures[] = {
        {"4:3 drawing", personal_test::childDrawing(800, 600)},
        {"16:9 photo", personal_test::photoLike(1280, 720)},
        {"tall photo", personal_test::photoLike(600, 900)},
    };
    for (const auto& shape : shapes)
        for (const auto& [name, picture] : pictures) {
            SCOPED_TRACE(std::to_string(int(shape.width)) + "x" +
                         std::to_string(int(shape.height)) + " " + name);
            PaintPageLayer* page = startWith(shape, picture);
            ASSERT_NE(page, nullptr);
            settle();
            const Rect frame = inkBox(page, PersonalPicture::kThemeIndex);
            const Rect window{0.f, 0.f, shape.width, shape.height};
            EXPECT_TRUE(window.containsPoint(frame.origin) &&
                        window.containsPoint({frame.getMaxX(), frame.getMaxY()}));
            std::vector<std::pair<std::string, Rect>> tools = {
                {"back", worldBox(page->getBackButton())},
                {"undo", worldBox(page->getUndoButton())},
                {"redo", worldBox(page->getRedoButton())},
                {"pens", page->getPensMenu()->getScissorRect()},
                {"rubber", page->getEraserMenu()->getScissorRect()},
                {"tool bar", worldBox(page->getToolBar())},
            };
            for (engine::scene::Node* tool : page->getToolBar()->getChildren())
                tools.push_back({"a tool on the bar", worldBox(tool)});
            for (const auto& [what, box] : tools)
                EXPECT_FALSE(frame.intersectsRect(box)) << "the frame runs under " << what;
            // A picture of each page for the eye, under <build>/test-output/paint/.
            const std::filesystem::path dir =
                std::filesystem::path(QUINTARO_BUILD_DIR) / "test-output/paint";
            std::filesystem::create_directories(dir);
            std::string file = std::string("personal-") + name + "-" +
                               std::to_string(int(shape.width)) + "x" +
                               std::to_string(int(shape.height)) + ".png";
            std::replace(file.begin(), file.end(), ' ', '-');
            std::replace(file.begin(), file.end(), ':', '_');
            EXPECT_TRUE(h().saveScreenshot((dir / file).string()));
            // The room is used: the picture reaches across it one way or the other.
            const float across = frame.size.width / shape.width,
                        up = frame.size.height / shape.height;
            EXPECT_TRUE(across > 0.6f || up > 0.7f) << across << " x " << up;
        }
}

}  // namespace
}  // namespace paint_test
