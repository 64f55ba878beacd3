// The vertex every batched quad is made of, already in the target's points (the model-view is
// applied on the CPU so that sprites with different transforms share one draw call).
#pragma once

#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine::render {

struct Vertex {
    float x, y, z;
    float u, v;
    std::uint8_t r, g, b, a;
};
static_assert(sizeof(Vertex) == 24, "the backend's attribute layout assumes a packed vertex");

// A quad in its node's space: corners bottom-left, bottom-right, top-left, top-right, with
// their texture coordinates (v = 0 is the top row of a decoded picture).
struct LocalQuad {
    float x[4];
    float y[4];
    float u[4];
    float v[4];

    // `area` in node space; (uLeft, vBottom) lands on its bottom-left corner.
    static constexpr LocalQuad make(const core::Rect& area, float uLeft, float vBottom,
                                    float uRight, float vTop) {
        float x0 = area.getMinX(), x1 = area.getMaxX(), y0 = area.getMinY(), y1 = area.getMaxY();
        return {{x0, x1, x0, x1},
                {y0, y0, y1, y1},
                {uLeft, uRight, uLeft, uRight},
                {vBottom, vBottom, vTop, vTop}};
    }
};

}  // namespace engine::render
