// The life cycle every transition shares: who enters and exits when, the clock of the
// animation and the hand-over to the new scene.
#include "engine/scene/transitions/TransitionScene.h"

#include <algorithm>

#include "engine/scene/Director.h"

namespace engine::scene::transitions {

namespace {
// 30 frames of 1/60 s make exactly half a second, not a rounding error less.
constexpr double kSlack = 1e-6;
}  // namespace

TransitionScene* TransitionScene::create(float duration, Scene* inScene) {
    auto* t = new TransitionScene();
    return core::autoreleasedOrNull(t, t->initWithDuration(duration, inScene));
}

TransitionScene::~TransitionScene() = default;

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    if (!inScene || !Scene::init()) return false;
    in_ = inScene;
    out_ = Director::getInstance().getRunningScene();
    duration_ = std::max(0.f, duration);
    return true;
}

float TransitionScene::getProgress() const {
    if (duration_ <= 0.f || elapsed_ + kSlack >= duration_) return 1.f;
    return static_cast<float>(elapsed_ / duration_);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (out_) out_->onExitTransitionDidStart();
    in_->onEnter();
    animate(0.f);
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    float progress = getProgress();
    animate(progress);
    if (progress >= 1.f) finish();
}

void TransitionScene::finish() {
    finished_ = true;
    unscheduleUpdate();
    restoreScenes();
    // Applied later in this frame; the director then calls onExit below.
    Director::getInstance().replaceScene(in_);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (out_) {
        out_->onExit();
        out_->cleanup();
    }
    if (finished_) {
        in_->onEnterTransitionDidFinish();
    } else {
        // Replaced by yet another scene before the end: the new scene never took over.
        restoreScenes();
        in_->onExitTransitionDidStart();
        in_->onExit();
        in_->cleanup();
    }
    // The old scene dies here, unless someone else still holds it.
    out_.reset();
}

void TransitionScene::restoreScenes() {
    for (Scene* scene : {in_.get(), out_.get()}) {
        if (scene) {
            scene->clearAdditionalTransform();
            scene->setPosition(core::Vec2());
        }
    }
}

void TransitionScene::draw(render::Renderer& renderer, const core::Mat4& transform,
                           std::uint32_t flags) {
    bool inSecondHalf = getProgress() >= 0.5f;
    if (out_ && !(oneAtATime_ && inSecondHalf)) out_->visit(renderer, transform, flags);
    if (!oneAtATime_ || inSecondHalf) in_->visit(renderer, transform, flags);
}

core::Mat4 TransitionScene::aboutCentre(const core::Mat4& m) {
    core::Size win = Director::getInstance().getWinSize();
    float cx = win.width / 2, cy = win.height / 2;
    return core::Mat4::translation(cx, cy, 0) * m * core::Mat4::translation(-cx, -cy, 0);
}

float TransitionScene::firstHalf(float progress) {
    return std::min(1.f, progress * 2.f);
}

float TransitionScene::secondHalf(float progress) {
    return std::max(0.f, progress * 2.f - 1.f);
}

}  // namespace engine::scene::transitions
