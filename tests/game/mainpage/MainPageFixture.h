// The main page on the headless harness with the built assets: the game manager builds it for
// the main page type and a plain stand-in for the puzzle page, a recording bridge sees the
// analytics and links, and every sound the real mixer starts is logged with its frame time.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "KOVAS/pages/KOVAS_PageLayer.h"
#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_Services.h"
#include "KOVAS/promotion/KOVAS_PromotionCache.h"
#include "KOVAS/sound/KOVAS_AudioEngine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioObserver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/pages/GameManager.h"
#include "game/pages/mainPageLayer.h"
#include "game/scenes/PuzzleSelector.h"
#include "tests/KOVAS/RecordingBridge.h"
#include "tests/game/ForgetGame.h"
#include "tests/game/StandInPage.h"
#include "tests/support/Harness.h"
#include "tests/support/TimedSoundLog.h"

namespace mainpage_test {

using tests::Sound;
using tests::TimedSoundLog;

// What the puzzle page type builds until the puzzle page is part of the game.
using StandInPage = tests::StandInPage;

class MainPageTest : public ::testing::Test {
  protected:
    void TearDown() override { stop(); }

    void start(engine::core::Size window) {
        stop();
        harness_ = std::make_unique<testsupport::Harness>(window);
        ASSERT_TRUE(harness_->ok()) << "no GL context on the offscreen driver";
        bridge_ = tests::RecordingBridge::install();
        sounds_ = std::make_unique<TimedSoundLog>(harness_->clock());
        audio()->getPlayer()->addObserver(sounds_.get());
        auto& services = kovas::KOVAS_Services::get();
        services.playEffect = [](const std::string& f) { return audio()->playEffect(f); };
        kovas::KOVAS_PromotionCache::connect();
        game::mainPageLayer::registerWithGameManager();
        game::GameManager::sharedInstance()->registerPage(game::GameManager::SCENE_PUZZLE_PAGE,
                                                          [] { return StandInPage::create(); });
    }

    // The main page as the splash runs it: first page, no curtain. Returns it after its first
    // frame; `enteredAt` is the clock at the moment it entered.
    game::mainPageLayer* runMainPage() {
        auto* manager = game::GameManager::sharedInstance();
        engine::scene::Scene* scene = manager->getScene(manager->getMainScene(), false);
        if (!scene) return nullptr;
        enteredAt = harness_->clock().now();
        engine::scene::Director::getInstance().runWithScene(scene);
        harness_->step();
        return mainPage();
    }

    game::mainPageLayer* mainPage() const {
        auto* scene = harness_->runningScene();
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<game::mainPageLayer*>(scene->getChildren().front());
    }

    void stop() {
        if (!harness_) return;
        audio()->getPlayer()->removeObserver(sounds_.get());
        audio()->stopAllEffects();
        harness_.reset();
        tests::forgetGameState();
        bridge_ = nullptr;
    }

    static kovas::KOVAS_AudioEngine* audio() { return kovas::KOVAS_AudioEngine::sharedInstance(); }
    testsupport::Harness& h() { return *harness_; }
    bool hasCall(const std::string& call) const {
        return std::find(bridge_->calls.begin(), bridge_->calls.end(), call) !=
               bridge_->calls.end();
    }

    std::unique_ptr<testsupport::Harness> harness_;
    std::unique_ptr<TimedSoundLog> sounds_;
    tests::RecordingBridge* bridge_ = nullptr;
    double enteredAt = 0.0;
};

// The pop-up schedule's "now", in minutes since 1970 (in the year 2025).
constexpr std::int32_t kNow = 29'000'000;

// test-output/panels/<name>.png in the build tree.
inline std::string panelPicturePath(const std::string& name) {
    const auto folder = std::filesystem::path(QUINTARO_BUILD_DIR) / "test-output" / "panels";
    std::filesystem::create_directories(folder);
    return (folder / (name + ".png")).string();
}

}  // namespace mainpage_test
