// Page types to scenes.
#include "game/pages/GameManager.h"

#include "KOVAS/pages/KOVAS_PageLayer.h"
#include "engine/scene/Scene.h"

namespace game {

GameManager* GameManager::sharedInstance() {
    static GameManager* manager = [] {
        auto* made = new GameManager();
        install(made);
        return made;
    }();
    return manager;
}

void GameManager::registerPage(int type, PageMaker maker) {
    if (maker)
        makers_[type] = std::move(maker);
    else
        makers_.erase(type);
}

engine::scene::Scene* GameManager::getScene(int type, bool animateOnEnter) {
    auto found = makers_.find(type);
    if (found == makers_.end()) return nullptr;
    kovas::KOVAS_PageLayer* page = found->second();
    // A page that failed to build leaves no scene, so nothing half-made is ever run.
    if (!page) return nullptr;
    auto* scene = engine::scene::Scene::create();
    scene->addChild(page);
    page->setEnablePageLayerAnimationOnEnter(animateOnEnter);
    return scene;
}

}  // namespace game
