// Pages and panels on the headless harness: plain test pages registered with the game manager
// for the three page types, each counting the touches that reach it, and recorders on the
// sound hooks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVAS/pages/KOVAS_PageLayer.h"
#include "KOVAS/pages/KOVAS_PanelLayer.h"
#include "KOVAS/platform/KOVAS_Services.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/pages/GameManager.h"
#include "tests/support/Harness.h"

namespace tests {

// Builds pages and panels small enough to test, and wires them to the game manager and the service
// hooks. SetUp registers one factory per page type and puts recorders on a fresh service table;
// start() then has the manager build a scene, hands it to the director and steps one frame so that
// the page has entered. page() reads the test page back out of the running scene, so tests ask
// again after a change instead of keeping the old pointer. TearDown undoes both registrations,
// because the manager and the services outlive the fixture.
class TestPage : public kovas::KOVAS_PageLayer {
  public:
    static TestPage* create(int type) {
        auto* page = new TestPage(type);
        return engine::core::autoreleasedOrNull(page, page->init());
    }
    bool init() override {
        if (!KOVAS_PageLayer::init()) return false;
        enableSingleTouch(PRIORITY_SCENE_GRAPH);
        return true;
    }
    bool onTouchBegan(engine::input::Touch*) override {
        ++touches;
        return true;
    }
    using KOVAS_PageLayer::configTransitionScaleAndPosition;

    int type;
    int touches = 0;

  private:
    explicit TestPage(int t) : type(t) {}
};

class TestPanel : public kovas::KOVAS_PanelLayer {
  public:
    static TestPanel* create() {
        auto* panel = new TestPanel();
        return engine::core::autoreleasedOrNull(panel, panel->init());
    }
    bool init() override {
        if (!KOVAS_PanelLayer::init()) return false;
        auto* node = engine::scene::Node::create();
        node->setContentSize({300.f, 200.f});
        setPanelNode(node);
        return true;
    }
    // Its signature fits the close selector. The senders are kept as bare pointers without a
    // reference, so a test may compare them but must retain a panel itself to look inside it
    // later.
    void closed(engine::core::Ref* sender) { closedBy.push_back(sender); }

    std::vector<engine::core::Ref*> closedBy;
};

class PageFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(harness_.ok());
        auto* manager = game::GameManager::sharedInstance();
        for (int type : {0, 1, 2})
            manager->registerPage(type, [type] { return TestPage::create(type); });
        auto& services = kovas::KOVAS_Services::get();
        // Assigning a fresh table first drops hooks set earlier, so only the recorders below are
        // added to the defaults.
        services = kovas::KOVAS_Services();
        services.playEffect = [this](const std::string& file) {
            sounds.push_back(file);
            return 1;
        };
        services.setBackgroundMusicVolume = [this](float v) {
            volumes.push_back("music " + fmt(v));
        };
        services.setEffectsVolume = [this](float v) { volumes.push_back("effects " + fmt(v)); };
    }
    void TearDown() override {
        // The recorders capture this fixture, so they have to leave the shared table before it is
        // destroyed.
        kovas::KOVAS_Services::get() = kovas::KOVAS_Services();
        for (int type : {0, 1, 2})
            game::GameManager::sharedInstance()->registerPage(type, {});
    }

    // Cuts rather than rounds: 0.1 becomes "0.100000" and then "0.10". Two decimals are left only
    // for values from 0 up to below 10.
    static std::string fmt(float v) { return std::to_string(v).substr(0, 4); }

    // Runs a page of `type` as the first page, entered without the curtain.
    TestPage* start(int type) {
        engine::scene::Director::getInstance().runWithScene(
            game::GameManager::sharedInstance()->getScene(type, false));
        harness_.step();
        return page();
    }
    // The page of the running scene, or null (during an engine transition, for instance).
    TestPage* page() const {
        auto* scene = harness_.runningScene();
        // Insisting on exactly one child keeps a scene with several children from being taken for
        // a settled page.
        if (!scene || scene->getChildrenCount() != 1) return nullptr;
        return dynamic_cast<TestPage*>(scene->getChildren().front());
    }
    static bool inputOn() {
        return engine::scene::Director::getInstance().getEventDispatcher().isEnabled();
    }

    testsupport::Harness harness_;
    std::vector<std::string> sounds;
    std::vector<std::string> volumes;
};

}  // namespace tests
