// Renders an SVG source to a picture of an exact pixel size, stretching it non-uniformly when
// the size's aspect differs from the source's (backgrounds are stretched to their screen).
#pragma once

#include <string>

#include "tools/common/Image.h"

namespace tools::svgrender {

enum class Antialias {
    None,  // hard edges: every pixel fully inside or outside a shape
    Gray,  // the renderer's usual smooth edges
    Best,  // smoothest edges and no seams between touching shapes; four times the work
};

// Throws std::runtime_error with librsvg's reason when the source cannot be read or drawn.
// A shownHeight above 0 is the picture's height on a 1280x800 window: its strokes are then
// scaled so its outer outline comes out kScreenOutline window pixels wide there.
common::Image renderSvg(const std::string& path, int width, int height, Antialias antialias,
                        double shownHeight = 0);

}  // namespace tools::svgrender
