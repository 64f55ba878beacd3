// Shared ground of the widget tests: the headless harness at a chosen window size with an
// empty running scene, the built assets, and every sound the real mixer starts, by file name.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "KOVAS/platform/KOVAS_Services.h"
#include "KOVAS/sound/KOVAS_AudioEngine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioObserver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/Harness.h"
#include "tests/support/SoundLog.h"

namespace widgets_test {

using SoundLog = tests::SoundLog;

class WidgetTest : public ::testing::Test {
  protected:
    // A panel's elastic drop-in (1.0 s) and drop-out (0.3 s), each with a frame or two to spare.
    static constexpr float kDropIn = 1.05f;
    static constexpr float kDropOut = 0.35f;

    void SetUp() override { start({1024.f, 768.f}); }
    void TearDown() override { stop(); }

    // A fresh window and scene; what ran before is torn down first.
    void start(engine::core::Size windowSize) {
        stop();
        harness_ = std::make_unique<testsupport::Harness>(windowSize);
        ASSERT_TRUE(harness_->ok()) << "no GL context on the offscreen driver";
        scene_ = engine::scene::Scene::create();
        engine::scene::Director::getInstance().runWithScene(scene_);
        harness_->step();
        audio()->getPlayer()->addObserver(&sounds_);
        sounds_.clear();
        connectSoundHooks();
    }

    // The panels reach the sound wrapper through the game's hooks, as the app connects them.
    static void connectSoundHooks() {
        auto& services = kovas::KOVAS_Services::get();
        services.playEffect = [](const std::string& f) { return audio()->playEffect(f); };
        services.setEffectsVolume = [](float v) { audio()->setEffectsVolume(v); };
        services.setBackgroundMusicVolume = [](float v) { audio()->setBackgroundMusicVolume(v); };
    }

    void stop() {
        if (!harness_) return;
        audio()->getPlayer()->removeObserver(&sounds_);
        audio()->stopAllEffects();
        harness_.reset();
        scene_ = nullptr;
    }

    // What the window shows now, as test-output/widgets/<stem>_<width>x<height>.png in the build
    // tree, for people to look at.
    void saveScreenshot(const std::string& stem) {
        const std::filesystem::path folder =
            std::filesystem::path(QUINTARO_BUILD_DIR) / "test-output" / "widgets";
        std::filesystem::create_directories(folder);
        const engine::core::Size size = winSize();
        const std::string name = stem + "_" + std::to_string(int(size.width)) + "x" +
                                 std::to_string(int(size.height)) + ".png";
        EXPECT_TRUE(harness_->saveScreenshot((folder / name).string()));
    }

    static kovas::KOVAS_AudioEngine* audio() { return kovas::KOVAS_AudioEngine::sharedInstance(); }
    testsupport::Harness& h() { return *harness_; }
    engine::scene::Scene* scene() const { return scene_; }
    engine::core::Size winSize() const {
        return engine::scene::Director::getInstance().getWinSize();
    }

    std::unique_ptr<testsupport::Harness> harness_;
    engine::scene::Scene* scene_ = nullptr;
    SoundLog sounds_;
};

// Records which callbacks fired, in order, with their senders.
class CallbackLog : public engine::core::Ref {
  public:
    static CallbackLog* create() {
        return engine::core::autoreleasedOrNull(new CallbackLog(), true);
    }

    void pressed(engine::core::Ref* s) { note("pressed", s); }
    void released(engine::core::Ref* s) { note("released", s); }
    void held(engine::core::Ref* s) { note("held", s); }
    void cancelled(engine::core::Ref* s) { note("cancelled", s); }
    void yes(engine::core::Ref* s) { note("yes", s); }
    void no(engine::core::Ref* s) { note("no", s); }
    void timeout(engine::core::Ref* s) { note("timeout", s); }
    void closed(engine::core::Ref* s) { note("closed", s); }
    void preOpen(engine::core::Ref* s) { note("preOpen", s); }

    std::size_t count(const std::string& what) const {
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), what));
    }
    std::string joined() const {
        std::string out;
        for (const auto& n : names)
            out += (out.empty() ? "" : ",") + n;
        return out;
    }

    std::vector<std::string> names;
    std::vector<engine::core::Ref*> senders;

  private:
    CallbackLog() = default;
    void note(const std::string& what, engine::core::Ref* sender) {
        names.push_back(what);
        senders.push_back(sender);
    }
};

}  // namespace widgets_test
