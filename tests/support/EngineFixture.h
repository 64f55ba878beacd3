// A director on the manual clock with a running empty scene, torn down after each test, for
// tests that need the scene graph but no window.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace testsupport {

class EngineFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        auto& director = engine::scene::Director::getInstance();
        director.setClock(&clock_);
        director.setWinSize({1024.f, 768.f});
        scene_ = engine::scene::Scene::create();
        director.runWithScene(scene_);
        step();
    }

    void TearDown() override { engine::scene::Director::destroyInstance(); }

    // Runs `frames` frames of exactly 1/60 s each.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock_.advance(kFrame);
            engine::scene::Director::getInstance().drawScene(kFrame);
        }
    }

    engine::core::ManualClock clock_;
    engine::scene::Scene* scene_ = nullptr;
};

}  // namespace testsupport
