// Draws a theme's puzzle-page scene as a 1280x800 window shows it: the background stretched to
// the window and every scene object at its place, size, anchor and z-order, children drawn
// with their parents; objects that start invisible appear as dashed frames.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "tools/common/Image.h"
#include "tools/scenesheet/SceneTable.h"

namespace tools::scenesheet {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;

using PictureLoader = std::function<common::Image(const std::string& picture)>;

// Draws into cr's current user space, the window's top-left at (0, 0). Throws
// std::runtime_error for a row whose parent or size cannot be understood.
void paintScene(cairo_t* cr, const common::Image& background, const std::vector<SceneRow>& rows,
                const PictureLoader& load);

}  // namespace tools::scenesheet
