// A window resized away from the game's shape: the points are drawn scaled into the picture's
// rectangle, the bars around it stay black through clears and scissors, and read-backs start
// at the picture's corner.
#include <gtest/gtest.h>

#include "engine/render/Device.h"
#include "engine/scene/LayerColor.h"
#include "tests/engine/render/RenderFixture.h"

using engine::scene::LayerColor;

namespace tests {
namespace {

// The whole framebuffer, bars included, as a picture (bottom-left origin like the window).
Picture wholeFramebuffer(engine::render::Renderer& renderer, const engine::core::Rect& picture,
                         int width, int height) {
    const std::vector<std::uint8_t> rows =
        renderer.readPixels(nullptr, -static_cast<int>(picture.origin.x),
                            -static_cast<int>(picture.origin.y), width, height);
    Picture out(width, height, kBlack);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = rows.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            out.at(x, y) = {p[0], p[1], p[2], p[3]};
        }
    return out;
}

class WindowPictureTest : public RenderFixture {};

struct PictureCase {
    const char* name;
    engine::core::Rect picture;  // in framebuffer pixels
};

// The fixture's 64x48 points as opened, then at half size centred (a window twice as big
// would show them at full size the same way), then beside a bar: each frame after a red one
// filled the whole framebuffer, so stale red in a bar shows.
const PictureCase kPictureCases[] = {
    {"AsOpened", {0, 0, 64, 48}},
    {"HalfSizeCentred", {16, 12, 32, 24}},
    {"AsOpenedAgain", {0, 0, 64, 48}},
    {"BesideABar", {16, 0, 48, 36}},
};

TEST_F(WindowPictureTest, PointsFillThePictureAndTheBarsStayBlack) {
    for (const PictureCase& c : kPictureCases) {
        SCOPED_TRACE(c.name);
        renderer_->setWindowPicture(c.picture);
        scene_->removeAllChildren();
        scene_->addChild(LayerColor::create({255, 0, 0, 255}));
        step();
        const auto& r = c.picture;
        Picture expected(kWidth, kHeight, kBlack);
        expected.fill(static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
                      static_cast<int>(r.getMaxX()), static_cast<int>(r.getMaxY()), kRed);
        expectPicture(expected, wholeFramebuffer(*renderer_, c.picture, kWidth, kHeight).toImage());
        // A screenshot is the picture alone, at its pixel size.
        expectPicture(
            Picture(static_cast<int>(r.size.width), static_cast<int>(r.size.height), kRed),
            window(), "screenshot");
    }
}

// A page that clears the window in its own colour clears the picture only; a scissor in points
// lands on the matching part of the picture.
TEST_F(WindowPictureTest, ClearsAndScissorsStayInsideThePicture) {
    const engine::core::Rect picture{16, 12, 32, 24};
    renderer_->setWindowPicture(picture);
    renderer_->beginFrame();
    renderer_->clearTarget(engine::render::kClearColor, {1.f, 1.f, 1.f, 1.f});
    renderer_->beginScissor({0, 0, 32, 24});  // the lower left quarter of the points
    renderer_->clearTarget(engine::render::kClearColor, {0.f, 1.f, 0.f, 1.f});
    renderer_->endScissor();
    renderer_->endFrame();
    Picture expected(kWidth, kHeight, kBlack);
    expected.fill(16, 12, 48, 36, {255, 255, 255, 255});
    expected.fill(16, 12, 32, 24, kGreen);
    expectPicture(expected, wholeFramebuffer(*renderer_, picture, kWidth, kHeight).toImage());
}

}  // namespace
}  // namespace tests
