// A headless 320x240 window running a scene on a black layer, with helpers for the solid
// pictures the menu and scroll tests tap on, and for reading back one window pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/Harness.h"

namespace tests {

class UiFixture : public ::testing::Test {
  protected:
    UiFixture() : harness_({320.f, 240.f}) {}

    void SetUp() override {
        ASSERT_TRUE(harness_.ok());
        scene_ = engine::scene::Scene::create();
        scene_->addChild(engine::scene::LayerColor::create({0, 0, 0, 255}), -10);
        engine::scene::Director::getInstance().runWithScene(scene_);
        harness_.step();
    }

    static engine::scene::Sprite* solidSprite(int width, int height, engine::core::Color4B c) {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < width * height; ++i)
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        engine::render::Image image;
        image.initWithRawData(rgba.data(), width, height);
        return engine::scene::Sprite::createWithTexture(
            engine::render::Texture2D::createWithImage(image));
    }

    // The colour the window shows at a point (y up), after drawing one more frame.
    engine::core::Color4B pixelAt(int x, int y) {
        harness_.step();
        auto shot = harness_.screenshot();
        const std::uint8_t* p =
            shot.getData() + ((shot.getHeight() - 1 - y) * shot.getWidth() + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    testsupport::Harness harness_;
    engine::scene::Scene* scene_ = nullptr;
};

}  // namespace tests
