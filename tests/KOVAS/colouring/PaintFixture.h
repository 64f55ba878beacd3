// Ground of the paint surface tests: a small headless window with a running scene, a folder of
// test pictures in front of the search path, a 40x30 outline picture (two shapes side by side
// in a frame, placed at (10, 8) on the window), square test brushes, and the drawing texture
// read back pixel by pixel in window coordinates.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "KOVAS/colouring/KOVAS_MaskedPaintNode.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace colouring_test {

using engine::core::Color4B;
using engine::core::Vec2;

// What a window pixel shows of the test picture.
enum class Area { Outer, Outline, Left, Right };

class PaintTest : public ::testing::Test {
  public:
    static constexpr int kWidth = 64, kHeight = 48;
    static constexpr int kPictureWidth = 40, kPictureHeight = 30;
    static constexpr Vec2 kPicturePosition{10.f, 8.f};
    // Points inside the two shapes and on the line between them, in window points.
    static constexpr Vec2 kInLeft{19.f, 22.f}, kInRight{38.f, 22.f}, kOnLine{30.f, 22.f};

  protected:
    void SetUp() override { start({static_cast<float>(kWidth), static_cast<float>(kHeight)}); }

    void TearDown() override {
        surface_ = nullptr;
        harness_.reset();
        engine::core::AutoreleasePool::current().drain();
        engine::storage::FileUtils::getInstance().setSearchPaths(savedSearchPaths_);
    }

    void start(engine::core::Size window) {
        auto& files = engine::storage::FileUtils::getInstance();
        savedSearchPaths_ = files.getSearchPaths();
        harness_ = std::make_unique<testsupport::Harness>(window);
        ASSERT_TRUE(harness_->ok()) << "no GL context on the offscreen driver";
        files.prependSearchPath(pictures_.path());
        scene_ = engine::scene::Scene::create();
        engine::scene::Director::getInstance().runWithScene(scene_);
        harness_->step();
        writePicture("outline.png", outlinePicture());
        writePicture("square.png", squareBrush(8, 255));
    }

    // Column c, row r (from the top) of the test picture.
    static Area pictureArea(int c, int r) {
        bool frame = c >= 5 && c <= 34 && r >= 5 && r <= 24;
        if (!frame) return Area::Outer;
        if (c == 5 || c == 34 || r == 5 || r == 24 || c == 20) return Area::Outline;
        return c < 20 ? Area::Left : Area::Right;
    }
    static Area windowArea(int x, int y) {
        int c = x - static_cast<int>(kPicturePosition.x);
        int r = kPictureHeight - 1 - (y - static_cast<int>(kPicturePosition.y));
        if (c < 0 || r < 0 || c >= kPictureWidth || r >= kPictureHeight) return Area::Outer;
        return pictureArea(c, r);
    }
    static engine::render::Image outlinePicture() {
        std::vector<std::uint8_t> rgba;
        for (int r = 0; r < kPictureHeight; ++r)
            for (int c = 0; c < kPictureWidth; ++c) {
                std::uint8_t a = pictureArea(c, r) == Area::Outline ? 255 : 0;
                rgba.insert(rgba.end(), {0, 0, 0, a});
            }
        engine::render::Image image;
        image.initWithRawData(rgba.data(), kPictureWidth, kPictureHeight);
        return image;
    }
    // A white square of `size` pixels with one alpha throughout.
    static engine::render::Image squareBrush(int size, std::uint8_t alpha) {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < size * size; ++i)
            rgba.insert(rgba.end(), {255, 255, 255, alpha});
        engine::render::Image image;
        image.initWithRawData(rgba.data(), size, size);
        return image;
    }
    std::string writePicture(const std::string& name, const engine::render::Image& image) {
        std::string path = pictures_.file(name);
        EXPECT_TRUE(image.saveToFile(path, engine::render::Image::Format::Png));
        return path;
    }

    // A surface on the test picture with the 8-pixel square brush stamping 8x8 squares.
    kovas::KOVAS_MaskedPaintNode* makeSurface(kovas::enPaintModality modality,
                                              bool stencil = true) {
        surface_ = kovas::KOVAS_MaskedPaintNode::create(stencil);
        EXPECT_NE(surface_, nullptr);
        if (!surface_) return nullptr;
        surface_->setImageToPaint("outline.png");
        surface_->setImageScale(1.f);
        surface_->setImagePosition(kPicturePosition);
        surface_->setPaintModality(kovas::PaintModalityFree);
        surface_->setPaintModality(modality);
        EXPECT_TRUE(surface_->setBrushTexture("square.png"));
        surface_->setBrushDimension(100.f);
        surface_->setBrushColor({255, 0, 0, 255});
        scene_->addChild(surface_);
        harness_->step();
        return surface_;
    }

    // The drawing texture as stored (premultiplied), in window coordinates.
    class Drawing {
      public:
        Drawing(std::vector<std::uint8_t> pixels, int width)
            : pixels_(std::move(pixels)), width_(width) {}
        Color4B at(int x, int y) const {
            const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
            return {p[0], p[1], p[2], p[3]};
        }
        bool painted(int x, int y) const { return at(x, y).a != 0; }
        const std::vector<std::uint8_t>& bytes() const { return pixels_; }
        bool isEmpty() const {
            return std::all_of(pixels_.begin(), pixels_.end(), [](auto b) { return b == 0; });
        }

      private:
        std::vector<std::uint8_t> pixels_;
        int width_;
    };
    Drawing drawing() {
        auto* target = surface_->getRenderTexture()->getRenderTarget();
        int w = static_cast<int>(harness_->renderer().getWindowSize().width);
        int h = static_cast<int>(harness_->renderer().getWindowSize().height);
        return {harness_->renderer().readPixels(target, 0, 0, w, h), w};
    }

    // Writes the window under <build>/test-output/paint/<name>.png.
    void keepScreenshot(const std::string& name) {
        std::filesystem::path dir = std::filesystem::path(QUINTARO_BUILD_DIR) / "test-output/paint";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(harness_->saveScreenshot((dir / (name + ".png")).string()));
    }

    tests::TempFolder pictures_;
    tests::LogCapture log_;
    std::unique_ptr<testsupport::Harness> harness_;
    engine::scene::Scene* scene_ = nullptr;
    kovas::KOVAS_MaskedPaintNode* surface_ = nullptr;
    std::vector<std::string> savedSearchPaths_;
};

}  // namespace colouring_test
