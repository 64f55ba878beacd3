#include "engine/scene/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine::scene {

namespace {
Director* g_director = nullptr;
}

Director& Director::getInstance() {
    if (!g_director) g_director = new Director();
    return *g_director;
}

bool Director::hasInstance() {
    return g_director != nullptr;
}

void Director::destroyInstance() {
    if (!g_director) return;
    delete g_director;
    g_director = nullptr;
}

Director::Director()
    : ownClock_(std::make_unique<core::RealClock>()),
      clock_(ownClock_.get()),
      scheduler_(std::make_unique<core::Scheduler>()),
      actionManager_(std::make_unique<actions::ActionManager>()),
      eventDispatcher_(std::make_unique<input::EventDispatcher>()) {}

Director::~Director() {
    // Scenes and pooled objects reach back into the director while they die, so tear them
    // down while the director is still whole.
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    if (runningScene_) {
        runningScene_->onExit();
        runningScene_->cleanup();
        runningScene_->release();
        runningScene_ = nullptr;
    }
    core::AutoreleasePool::current().drain();
    actionManager_->removeAllActions();
}

void Director::setWinSize(const core::Size& size) {
    winSize_ = size;
}

void Director::setClock(core::Clock* clock) {
    clock_ = clock ? clock : ownClock_.get();
    resetDelta_ = true;
}

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == nextScene_) return;
    scene->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
}

void Director::setNextScene() {
    Scene* incoming = nextScene_;
    nextScene_ = nullptr;
    Scene* outgoing = runningScene_;
    // The scene a finishing transition hands over to has entered already; anything else
    // that replaces a transition (another page asked for mid-way) enters now.
    bool alreadyEntered = outgoing && outgoing->getIncomingScene() == incoming;
    if (alreadyEntered) runningScene_ = incoming;  // its finished hook runs in the exit below
    // A transition scene exits the old scene itself, at its end.
    if (outgoing && !incoming->isTransition()) {
        if (!outgoing->isTransition()) outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        outgoing->cleanup();
    }
    runningScene_ = incoming;
    if (!alreadyEntered) {
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }
    if (outgoing) outgoing->release();
}

void Director::startAnimation() {
    animating_ = true;
    resetDelta_ = true;
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
    resetDelta_ = true;
}

void Director::mainLoop() {
    if (!animating_ || ending_) return;
    double now = clock_->now();
    float dt = resetDelta_ ? 0.f : static_cast<float>(now - lastTime_);
    lastTime_ = now;
    resetDelta_ = false;
    drawScene(dt < 0.f ? 0.f : dt);
}

void Director::dispatchQueuedInput() {
    for (const input::InputEvent& event : eventQueue_.take())
        eventDispatcher_->dispatch(event);
}

void Director::drawScene(float dt) {
    dispatchQueuedInput();
    if (!paused_) {
        scheduler_->update(dt);
        actionManager_->update(dt);
    }
    core::MainThreadQueue::shared().runPending();
    if (nextScene_) setNextScene();
    if (renderer_) {
        renderer_->beginFrame();
        if (runningScene_) runningScene_->visit(*renderer_, core::Mat4::identity(), 0);
        renderer_->endFrame();
    }
    ++totalFrames_;
    core::AutoreleasePool::current().drain();
}

}  // namespace engine::scene
