// A real headless GL window with the renderer wired into the director, a temporary folder in
// front of the search path (and as the writable folder), a log capture, and pixel helpers.
// Expected pictures are compared at zero tolerance; on a mismatch the actual and expected
// pictures are written to <build>/test-output/render/, named after the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/Color.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace tests {

using engine::core::Color4B;

inline constexpr Color4B kBlack{0, 0, 0, 255};
inline constexpr Color4B kRed{255, 0, 0, 255};
inline constexpr Color4B kGreen{0, 255, 0, 255};
inline constexpr Color4B kBlue{0, 0, 255, 255};

// A picture to compare against, drawn in points: origin bottom-left like the window.
class Picture {
  public:
    Picture(int width, int height, Color4B fill) : width_(width), height_(height) {
        pixels_.assign(static_cast<std::size_t>(width) * height, fill);
    }
    explicit Picture(const engine::render::Image& image)
        : width_(image.getWidth()), height_(image.getHeight()) {
        const std::uint8_t* p = image.getData();
        for (int i = 0; i < width_ * height_; ++i, p += 4)
            pixels_.push_back({p[0], p[1], p[2], p[3]});
    }
    // x0 <= x < x1, y0 <= y < y1, in points from the bottom-left.
    Picture& fill(int x0, int y0, int x1, int y1, Color4B color) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                at(x, y) = color;
        return *this;
    }
    Color4B& at(int x, int y) {
        return pixels_[static_cast<std::size_t>(height_ - 1 - y) * width_ + x];
    }
    Color4B at(int x, int y) const {
        return pixels_[static_cast<std::size_t>(height_ - 1 - y) * width_ + x];
    }
    int width() const { return width_; }
    int height() const { return height_; }
    engine::render::Image toImage() const {
        engine::render::Image image;
        image.initWithRawData(reinterpret_cast<const std::uint8_t*>(pixels_.data()), width_,
                              height_);
        return image;
    }
    // Straight RGBA bytes of a solid picture, top row first, for building test textures.
    static engine::render::Image solid(int width, int height, Color4B color) {
        return Picture(width, height, color).toImage();
    }

  private:
    int width_, height_;
    std::vector<Color4B> pixels_;
};

class RenderFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    // One window for the whole program, never closed: closing it unloads the GL driver, whose
    // allocations the leak checker would then report from an unknown module.
    static engine::platform::Window* sharedWindow() {
        static engine::platform::Window* window =
            engine::platform::Window::create(
                {.size = {kWidth, kHeight}, .headless = true, .vsync = false})
                .release();
        return window;
    }

    void SetUp() override {
        window_ = sharedWindow();
        ASSERT_TRUE(window_);
        renderer_ = engine::render::Renderer::create(window_->getSize());
        auto& director = engine::scene::Director::getInstance();
        director.setClock(&clock_);
        director.setWinSize(window_->getSize());
        director.setRenderer(renderer_.get());
        auto& files = engine::storage::FileUtils::getInstance();
        savedSearchPaths_ = files.getSearchPaths();
        files.prependSearchPath(folder_.path());
        files.setWritablePath(folder_.path());
        scene_ = engine::scene::Scene::create();
        director.runWithScene(scene_);
        step();
    }

    void TearDown() override {
        engine::scene::Director::destroyInstance();
        engine::render::SpriteFrameCache::destroyInstance();
        engine::render::TextureCache::destroyInstance();
        engine::core::AutoreleasePool::current().drain();
        renderer_.reset();
        engine::storage::FileUtils::getInstance().setSearchPaths(savedSearchPaths_);
    }

    // One frame of 1/60 s: update, draw, autorelease.
    void step() {
        clock_.advance(1.0 / 60.0);
        engine::scene::Director::getInstance().drawScene(1.f / 60.f);
    }

    engine::render::Image window() { return renderer_->readImage(); }

    // Writes a picture file into the temporary folder; returns its full path.
    std::string writePng(const std::string& name, const engine::render::Image& image) {
        std::string path = folder_.file(name);
        EXPECT_TRUE(image.saveToFile(path, engine::render::Image::Format::Png));
        return path;
    }

    void expectPicture(const Picture& expected, const engine::render::Image& actual,
                       const std::string& what = "window") {
        ASSERT_EQ(actual.getWidth(), expected.width());
        ASSERT_EQ(actual.getHeight(), expected.height());
        Picture got(actual);
        int wrong = 0;
        std::string first;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                Color4B e = expected.at(x, y), a = got.at(x, y);
                if (e == a) continue;
                if (wrong++ == 0)
                    first = place(x, y) + " is " + describe(a) + ", expected " + describe(e);
            }
        if (wrong == 0) return;
        std::string name = testName() + "." + what;
        std::filesystem::path dir =
            std::filesystem::path(QUINTARO_BUILD_DIR) / "test-output/render";
        std::filesystem::create_directories(dir);
        actual.saveToFile((dir / (name + ".actual.png")).string(),
                          engine::render::Image::Format::Png);
        expected.toImage().saveToFile((dir / (name + ".expected.png")).string(),
                                      engine::render::Image::Format::Png);
        ADD_FAILURE() << what << ": " << wrong << " pixels differ, first " << first
                      << "; pictures in " << dir.string();
    }

    // Written with a stream: GCC 12 warns falsely of an overlapping copy in "(" + std::string.
    static std::string describe(Color4B c) {
        std::ostringstream out;
        out << '(' << int(c.r) << ',' << int(c.g) << ',' << int(c.b) << ',' << int(c.a) << ')';
        return out.str();
    }
    static std::string place(int x, int y) {
        std::ostringstream out;
        out << '(' << x << ',' << y << ')';
        return out.str();
    }
    static std::string testName() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        return name;
    }

    TempFolder folder_;
    LogCapture log_;
    engine::core::ManualClock clock_;
    engine::platform::Window* window_ = nullptr;
    std::unique_ptr<engine::render::Renderer> renderer_;
    engine::scene::Scene* scene_ = nullptr;
    std::vector<std::string> savedSearchPaths_;
};

}  // namespace tests
