// A scene that shows the change from the running scene to the next one, then hands over to
// the next one. Each kind of transition only says where the two scenes are as it runs.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"

namespace engine::scene::transitions {

// The new scene enters when the transition starts and hears that its entering transition
// finished when the animation ends; the old scene exits and is cleaned up at the end, before
// that. Input is the pages' business: a transition never touches the global dispatch switch,
// and while it runs the scenes it shows get no scene-graph touches.
class TransitionScene : public Scene {
  public:
    // A plain hand-over after `duration` seconds, the new scene drawn over the old one.
    static TransitionScene* create(float duration, Scene* inScene);
    ~TransitionScene() override;

    bool isTransition() const override { return true; }
    Scene* getInScene() const { return in_.get(); }
    Scene* getIncomingScene() const override { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(render::Renderer& renderer, const core::Mat4& transform,
              std::uint32_t flags) override;

  protected:
    TransitionScene() = default;
    // The scene running now becomes the old scene.
    bool initWithDuration(float duration, Scene* inScene);

    // Puts both scenes where they are at `progress` (0 at the start, 1 at the end).
    virtual void animate(float progress) { (void)progress; }
    // For transitions in two halves: the old scene alone in the first, the new one alone in
    // the second. Otherwise both are drawn, the new one on top.
    void showOneSceneAtATime() { oneAtATime_ = true; }
    float getProgress() const;

    // `m` applied about the centre of the window, for turns and zooms of a whole scene.
    static core::Mat4 aboutCentre(const core::Mat4& m);
    // Progress within the first half (0..1, then stays 1) and the second half (0, then 0..1).
    static float firstHalf(float progress);
    static float secondHalf(float progress);

  private:
    void finish();
    // Puts both scenes back at the origin, untransformed, for whoever shows them next.
    void restoreScenes();

    core::RefPtr<Scene> in_;
    core::RefPtr<Scene> out_;
    float duration_ = 0.f;
    double elapsed_ = 0.0;
    bool finished_ = false;
    bool oneAtATime_ = false;
};

}  // namespace engine::scene::transitions
