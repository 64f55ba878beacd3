// KOVAS_LoadingLayer: the pictures asked of the loader, the touches and Back key it keeps
// from the page meanwhile, and the hand-over to the panel.
#include "KOVAS/pages/KOVAS_LoadingLayer.h"

#include "KOVAS/pages/KOVAS_ModalLayers.h"
#include "KOVAS/platform/KOVAS_Notifications.h"
#include "engine/core/NotificationCenter.h"
#include "engine/render/TextureCache.h"

namespace kovas {

KOVAS_LoadingLayer* KOVAS_LoadingLayer::open(engine::scene::Node* parent, int zOrder,
                                             const std::vector<std::string>& pictures,
                                             Opener opener) {
    auto& cache = engine::render::TextureCache::getInstance();
    std::vector<std::string> missing;
    for (const std::string& picture : pictures)
        if (!cache.getTextureForKey(picture)) missing.push_back(picture);
    if (missing.empty() || !parent) {
        opener();
        return nullptr;
    }
    auto* layer = new KOVAS_LoadingLayer();
    if (!engine::core::autoreleasedOrNull(layer, layer->init())) return nullptr;
    layer->opener = std::move(opener);
    layer->waiting = missing.size();
    parent->addChild(layer, zOrder);
    for (const std::string& picture : missing)
        cache.addImageAsync(picture, [layer, alive = std::weak_ptr<bool>(layer->alive)](
                                         engine::render::Texture2D* texture) {
            if (auto here = alive.lock(); here && *here) layer->arrived(texture);
        });
    return layer;
}

KOVAS_LoadingLayer::~KOVAS_LoadingLayer() {
    *alive = false;
}

bool KOVAS_LoadingLayer::init() {
    if (!KOVAS_Layer::init()) return false;
    setContentSize(screenSize);
    enableSingleTouch(PRIORITY_SCENE_GRAPH);
    return true;
}

void KOVAS_LoadingLayer::onEnter() {
    KOVAS_Layer::onEnter();
    if (auto* below = dynamic_cast<KOVAS_Layer*>(getParent()))
        below->setKeyBackButtonEnabled(false);
    // A press in progress below ends without firing, as under a panel.
    engine::core::NotificationCenter::getInstance().postNotification(kNotifyDisablePropagateEvent);
}

void KOVAS_LoadingLayer::onExit() {
    setKeyBackButtonEnabled(false);
    // The panel just opened takes the page's Back key itself and hands it back when it leaves.
    if (auto* below = dynamic_cast<KOVAS_Layer*>(getParent());
        below && !otherModalShownOn(below, this))
        below->setKeyBackButtonEnabled(true);
    KOVAS_Layer::onExit();
}

void KOVAS_LoadingLayer::arrived(engine::render::Texture2D* texture) {
    if (texture) loaded.emplace_back(texture);
    if (waiting == 0 || --waiting > 0) return;
    // Kept alive while the opener builds on the same parent and this layer leaves it.
    engine::core::RefPtr<KOVAS_LoadingLayer> self(this);
    opener();
    removeFromParent();
}

}  // namespace kovas
