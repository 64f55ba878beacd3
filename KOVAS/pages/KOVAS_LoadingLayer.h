// The stand-in for a panel while its pictures are decoded off the frame: a modal layer that
// draws nothing and claims every touch and the Back key, so nothing below is tapped by mistake
// while the pictures come. The pictures not yet in the texture cache go to the cache's loader
// thread; when the last is in, the opener runs (it builds the panel, which now decodes nothing)
// and the stand-in leaves. A picture that cannot be had is logged by the cache and the opener
// runs all the same: the panel falls back as it does without that picture. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KOVAS/pages/KOVAS_Layer.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace kovas {

class KOVAS_LoadingLayer : public KOVAS_Layer {
  public:
    using Opener = std::function<void()>;

    // With every picture already in the cache the opener runs at once and no stand-in is
    // made; otherwise the stand-in is added to `parent` at `zOrder` and returned.
    static KOVAS_LoadingLayer* open(engine::scene::Node* parent, int zOrder,
                                    const std::vector<std::string>& pictures, Opener opener);
    ~KOVAS_LoadingLayer() override;

    bool isModal() const override { return true; }
    std::size_t getWaitingCount() const { return waiting; }
    void onEnter() override;
    void onExit() override;

  protected:
    bool onTouchBegan(engine::input::Touch*) override { return true; }

  private:
    KOVAS_LoadingLayer() = default;
    bool init() override;
    void arrived(engine::render::Texture2D* texture);

    Opener opener;
    std::size_t waiting = 0;
    // Held until the opener runs, so that nothing lets them go in between.
    std::vector<engine::core::RefPtr<engine::render::Texture2D>> loaded;
    // Shared with the loads under way, which may come back after the stand-in is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace kovas
