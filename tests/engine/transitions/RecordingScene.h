// A scene that writes its life-cycle calls into a shared log ("name:enter", ...), noting
// whether the director already runs it, so tests can check the order pages rely on.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace transitiontest {

class RecordingScene : public engine::scene::Scene {
  public:
    static RecordingScene* create(std::string name, std::vector<std::string>* log) {
        auto* s = new RecordingScene(std::move(name), log);
        return engine::core::autoreleasedOrNull(s, s->init());
    }
    ~RecordingScene() override { note("dead"); }

    void onEnter() override {
        Scene::onEnter();
        note(isRunningScene() ? "enter(running)" : "enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        note(isRunningScene() ? "finished(running)" : "finished");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        note("exitStart");
    }
    void onExit() override {
        Scene::onExit();
        note("exit");
    }
    void cleanup() override {
        Scene::cleanup();
        note("cleanup");
    }

  private:
    RecordingScene(std::string name, std::vector<std::string>* log)
        : name_(std::move(name)), log_(log) {}
    bool isRunningScene() const {
        return engine::scene::Director::getInstance().getRunningScene() == this;
    }
    void note(const char* what) { log_->push_back(name_ + ":" + what); }

    std::string name_;
    std::vector<std::string>* log_;
};

}  // namespace transitiontest
