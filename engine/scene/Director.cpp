#include "engine/scene/Director.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/actions/ActionManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameStats.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Memory.h"
#include "engine/core/RedrawRequest.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace engine::scene {

namespace {

Director* g_director = nullptr;

// The class name without its namespaces: "mainPageLayer" for game::mainPageLayer.
std::string classNameOf(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::string pageNameOf(const Scene* scene) {
    if (!scene) return "none";
    if (scene->isTransition()) return "transition";
    if (!scene->getName().empty()) return scene->getName();
    const auto& children = scene->getChildren();
    return children.empty() ? classNameOf(*scene) : classNameOf(*children.front());
}

}  // namespace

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
      eventDispatcher_(std::make_unique<input::EventDispatcher>()) {
    core::RedrawRequest::request();
}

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
    nextBuild_ = nullptr;
    nextFallback_ = nullptr;
}

void Director::replaceSceneAfterTeardown(std::function<Scene*()> build,
                                         std::function<Scene*()> fallback) {
    if (!build) return;
    if (nextScene_) nextScene_->release();
    nextScene_ = nullptr;
    nextBuild_ = std::move(build);
    nextFallback_ = std::move(fallback);
}

void Director::tearDownAndBuild() {
    std::function<Scene*()> build = std::move(nextBuild_), fallback = std::move(nextFallback_);
    nextBuild_ = nullptr;
    nextFallback_ = nullptr;
    if (Scene* outgoing = runningScene_) {
        runningScene_ = nullptr;
        runningPageName_ = "none";
        if (!outgoing->isTransition()) outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        outgoing->cleanup();
        outgoing->release();
    }
    // What the old page let go of goes now, before the new page takes its memory.
    core::AutoreleasePool::current().drain();
    if (render::TextureCache::hasInstance())
        render::TextureCache::getInstance().removeUnusedTextures();
    core::returnFreeMemory();
    Scene* made = build();
    if (!made && fallback) made = fallback();
    // What the build used only while it ran (files read, pictures decoded) goes too.
    core::returnFreeMemory();
    if (!made) return;
    made->retain();
    nextScene_ = made;
}

std::string Director::setNextScene() {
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
    runningPageName_ = pageNameOf(incoming);
    if (!alreadyEntered) {
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }
    if (outgoing) outgoing->release();
    if (alreadyEntered) return {};
    return incoming->isTransition() ? pageNameOf(incoming->getIncomingScene()) : runningPageName_;
}

void Director::startAnimation() {
    animating_ = true;
    resetDelta_ = true;
    core::RedrawRequest::request();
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

bool Director::dispatchQueuedInput() {
    const std::vector<input::InputEvent> events = eventQueue_.take();
    for (const input::InputEvent& event : events)
        eventDispatcher_->dispatch(event);
    return !events.empty();
}

void Director::drawScene(float dt) {
    core::FrameStats& stats = core::FrameStats::shared();
    const bool measuring = stats.isEnabled();
    if (measuring) stats.beginFrame();
    // A handler may change what only its next draw shows (a paint stroke's stamps).
    if (dispatchQueuedInput()) core::RedrawRequest::request();
    if (!paused_) {
        scheduler_->update(dt);
        actionManager_->update(dt);
    }
    core::MainThreadQueue::shared().runPending();
    std::string builtPage;
    const bool sceneChanged = hasPendingScene();
    if (sceneChanged) {
        if (nextBuild_) tearDownAndBuild();
        if (nextScene_) builtPage = setNextScene();
        core::RedrawRequest::request();
        // Little of the old page is left on screen: cheaper drawn whole than compared.
        if (renderer_) renderer_->redrawWholeWindow();
    }
    if (measuring) stats.endUpdate();
    drewLastFrame_ = renderer_ && (!redrawOnlyOnChange_ || core::RedrawRequest::isPending());
    if (drewLastFrame_) {
        if (measuring) stats.beginSubmit();
        renderer_->beginFrame();
        if (measuring) stats.endSubmit();
        if (runningScene_) runningScene_->visit(*renderer_, core::Mat4::identity(), 0);
        if (measuring) stats.beginSubmit();
        renderer_->endFrame();
        if (measuring) stats.endSubmit();
        // What the drawing itself queued is on screen now.
        core::RedrawRequest::clear();
        ++drawnFrames_;
    }
    if (measuring)
        stats.endFrame(runningPageName_, builtPage, drewLastFrame_,
                       renderer_ ? renderer_->getLastFrameStats().drawCalls : 0,
                       render::Texture2D::getLiveBytes());
    ++totalFrames_;
    core::AutoreleasePool::current().drain();
    // The page that left is gone now; pictures only it showed would otherwise stay for the
    // whole game, theme after theme.
    if ((sceneChanged || unusedPicturesOwed_) && render::TextureCache::hasInstance())
        render::TextureCache::getInstance().removeUnusedTextures();
    if (unusedPicturesOwed_) core::returnFreeMemory();
    unusedPicturesOwed_ = false;
}

}  // namespace engine::scene
