// The window shapes the game draws for: 4:3 tablets, 16:10, 16:9 and 18:9 phones. The shape is
// the longer side over the shorter, so a portrait window has the shape of its landscape twin.
// Thresholds compare in single precision, so a window of exactly 1.43 counts as 16:10.
#pragma once

#include <algorithm>

#include "engine/core/Geometry.h"

namespace kovas {

struct KOVAS_ScreenShape {
    enum Band { SHAPE_4_3 = 0, SHAPE_16_10 = 1, SHAPE_16_9 = 2, SHAPE_18_9 = 3 };

    static float aspectRatio(const engine::core::Size& size) {
        const float shorter = std::min(size.width, size.height);
        return shorter > 0.f ? std::max(size.width, size.height) / shorter : 1.f;
    }

    // Below 1.43, up to 1.69, up to 1.92, from 1.92 on.
    static Band band(const engine::core::Size& size) {
        const float r = aspectRatio(size);
        if (r < 1.43f) return SHAPE_4_3;
        if (r < 1.69f) return SHAPE_16_10;
        if (r < 1.92f) return SHAPE_16_9;
        return SHAPE_18_9;
    }
};

}  // namespace kovas
