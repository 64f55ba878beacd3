// The running scene drawn again whole, as it stands, without a frame passing: what the window
// would show if every frame drew everything. Tests compare the window's partly redrawn picture
// with it.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace testsupport {

inline engine::render::Image wholeRedraw(engine::render::Renderer& renderer) {
    renderer.redrawWholeWindow();
    renderer.beginFrame();
    if (engine::scene::Scene* scene = engine::scene::Director::getInstance().getRunningScene())
        scene->visit(renderer, engine::core::Mat4::identity(), 0);
    renderer.endFrame();
    return renderer.readImage();
}

}  // namespace testsupport
