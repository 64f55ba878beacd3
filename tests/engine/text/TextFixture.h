// A headless window of 320x240 on a black layer, with DejaVu Sans copied into a temporary
// folder at the front of the asset search path (as "Sans.ttf"), a log capture, and a way to
// find where the ink of a screenshot lies.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace tests {

inline constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The smallest box around the pixels a predicate picks, in window points (y up).
struct InkBox {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    int pixels = 0;
    bool empty() const { return pixels == 0; }
    float midX() const { return (minX + maxX) / 2.f; }
    float midY() const { return (minY + maxY) / 2.f; }
};

using PixelTest = std::function<bool(const std::uint8_t* rgba)>;

inline InkBox findInk(const engine::render::Image& shot, const PixelTest& isInk) {
    InkBox box;
    for (int row = 0; row < shot.getHeight(); ++row)
        for (int x = 0; x < shot.getWidth(); ++x) {
            const std::uint8_t* p = shot.getData() + (row * shot.getWidth() + x) * 4;
            if (!isInk(p)) continue;
            int y = shot.getHeight() - 1 - row;
            box.minX = std::min(box.minX, x);
            box.maxX = std::max(box.maxX, x);
            box.minY = std::min(box.minY, y);
            box.maxY = std::max(box.maxY, y);
            ++box.pixels;
        }
    return box;
}

inline bool brightInk(const std::uint8_t* p) {
    return p[0] > 128 || p[1] > 128 || p[2] > 128;
}

class TextFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(harness_.ok());
        std::filesystem::copy_file(kDejaVu, fonts_.file("Sans.ttf"));
        auto& files = engine::storage::FileUtils::getInstance();
        savedSearchPaths_ = files.getSearchPaths();
        files.prependSearchPath(fonts_.path());
        auto* scene = engine::scene::Scene::create();
        background_ = engine::scene::LayerColor::create({0, 0, 0, 255});
        scene->addChild(background_, -10);
        engine::scene::Director::getInstance().runWithScene(scene);
        harness_.step();
    }

    void TearDown() override {
        engine::storage::FileUtils::getInstance().setSearchPaths(savedSearchPaths_);
    }

    engine::render::Image drawAndShoot() {
        harness_.step();
        return harness_.screenshot();
    }

    testsupport::Harness harness_{{320.f, 240.f}};
    TempFolder fonts_;
    LogCapture log_;
    engine::scene::LayerColor* background_ = nullptr;
    std::vector<std::string> savedSearchPaths_;
};

}  // namespace tests
