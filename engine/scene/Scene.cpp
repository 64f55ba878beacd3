/*
 * Builds scenes and layers that fill the window. Both take its size once, in init, and both keep a
 * centred anchor that is ignored for positioning, so their position places the bottom-left corner,
 * not the middle.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

namespace engine::scene {

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
}

bool Scene::init() {
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

Scene* Scene::create() {
    auto* scene = new Scene();
    return core::autoreleasedOrNull(scene, scene->init());
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
}

bool Layer::init() {
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

Layer* Layer::create() {
    auto* layer = new Layer();
    return core::autoreleasedOrNull(layer, layer->init());
}

}  // namespace engine::scene
