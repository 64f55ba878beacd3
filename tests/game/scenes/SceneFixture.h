// A theme's living scene on the headless harness with the built assets: a bare page of the
// page base with the theme's stretched background, the scene built on it by the selector, every
// sound the real mixer starts with its time on the manual clock, and helpers that find the
// scene's tap objects and tap them where they show on the window.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KOVAS/pages/KOVAS_PageLayer.h"
#include "KOVAS/sound/KOVAS_AudioEngine.h"
#include "KOVAS/touch/KOVAS_TouchObject.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioObserver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/scenes/PuzzleSelector.h"
#include "tests/support/Harness.h"
#include "tests/support/TimedSoundLog.h"

namespace scenes_test {

using tests::Sound;
using tests::TimedSoundLog;

// The page base with nothing of its own: no curtain, input on at once.
class BarePage : public kovas::KOVAS_PageLayer {
  public:
    static BarePage* create() {
        auto* page = new BarePage();
        return engine::core::autoreleasedOrNull(page, page->init());
    }

  protected:
    bool init() override {
        if (!KOVAS_PageLayer::init()) return false;
        setEnablePageLayerAnimationOnEnter(false);
        return true;
    }
};

class SceneTest : public ::testing::Test {
  protected:
    void TearDown() override { stop(); }

    void start(engine::core::Size window) {
        stop();
        harness_ = std::make_unique<testsupport::Harness>(window);
        ASSERT_TRUE(harness_->ok()) << "no GL context on the offscreen driver";
        sounds_ = std::make_unique<TimedSoundLog>(harness_->clock());
        audio()->getPlayer()->addObserver(sounds_.get());
    }

    // The theme's background and scene on a bare page, after its first frame.
    BarePage* buildTheme(int theme) {
        auto* scene = engine::scene::Scene::create();
        page_ = BarePage::create();
        scene->addChild(page_);
        engine::scene::Director::getInstance().runWithScene(scene);
        game::PuzzleSelector* selector = selector_();
        selector->initPuzzleSelector(theme);
        selector->loadSfondoPuzzle(page_);
        selector->loadAnimazioni(page_);
        harness_->step();
        return page_;
    }

    void stop() {
        if (!harness_) return;
        audio()->getPlayer()->removeObserver(sounds_.get());
        audio()->stopAllEffects();
        harness_.reset();
        page_ = nullptr;
        game::PuzzleSelector::destroyInstance();
    }

    // Every touch object under `root`, parents before children, siblings in the order they
    // were added.
    static void collect(engine::scene::Node* root, std::vector<kovas::KOVAS_TouchObject*>& out) {
        // Drawing sorts the children by z; the order they were added in is the rows' order.
        std::vector<engine::scene::Node*> children = root->getChildren();
        std::stable_sort(children.begin(), children.end(), [](const auto* a, const auto* b) {
            return a->getOrderOfArrival() < b->getOrderOfArrival();
        });
        for (engine::scene::Node* child : children) {
            if (auto* object = dynamic_cast<kovas::KOVAS_TouchObject*>(child))
                out.push_back(object);
            collect(child, out);
        }
    }
    std::vector<kovas::KOVAS_TouchObject*> tapObjects() const {
        std::vector<kovas::KOVAS_TouchObject*> out;
        collect(page_, out);
        return out;
    }
    // The `nth` (from 0) touch object made from `file` (a picture or a sheet's frame name).
    kovas::KOVAS_TouchObject* object(const std::string& file, int nth = 0) const {
        for (kovas::KOVAS_TouchObject* o : tapObjects())
            if (o->getfilename() == file && nth-- == 0) return o;
        return nullptr;
    }

    // A point of the node's picture, as fractions of its content box, in window points.
    static engine::core::Vec2 onWindow(const engine::scene::Node* node,
                                       engine::core::Vec2 fraction = {0.5f, 0.5f}) {
        const engine::core::Size& size = node->getContentSize();
        return node->convertToWorldSpace({size.width * fraction.x, size.height * fraction.y});
    }

    double now() const { return harness_->clock().now(); }
    // Steps until `seconds` after `from` on the manual clock.
    void runUntil(double from, double seconds) {
        while (now() < from + seconds - 1e-6)
            harness_->step();
    }

    // The window as it shows now, as test-output/scenes/<name> in the build tree.
    void saveScreenshot(const std::string& name) {
        const std::filesystem::path folder =
            std::filesystem::path(QUINTARO_BUILD_DIR) / "test-output" / "scenes";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(harness_->saveScreenshot((folder / name).string()));
    }

    static kovas::KOVAS_AudioEngine* audio() { return kovas::KOVAS_AudioEngine::sharedInstance(); }
    static game::PuzzleSelector* selector_() { return game::PuzzleSelector::sharedInstance(); }
    testsupport::Harness& h() { return *harness_; }

    std::unique_ptr<testsupport::Harness> harness_;
    std::unique_ptr<TimedSoundLog> sounds_;
    BarePage* page_ = nullptr;
};

// Whether a tapped character is still playing. The pterodactyl always wobbles: its lock, not
// its actions, tells when it is free.
inline bool busy(const kovas::KOVAS_TouchObject* object, const engine::scene::Node* watched) {
    if (object->getfilename() == "anim_ptero.png") return object->getLocked();
    return watched->getNumberOfRunningActions() > 0;
}

}  // namespace scenes_test
