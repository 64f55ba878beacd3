// The backdrop a picture of the child's own is played on, drawn by the game in the picture's
// own colours: a soft sky-to-ground wash from the colours of the picture's top and bottom, a
// gentle hill along the bottom, and pale bubbles in the picture's main colours. Everything is
// kept light, so the pieces and their dark rims stand out on it. Plain pixel work, safe on any
// thread.
#pragma once

#include <array>

#include "engine/core/Color.h"
#include "engine/render/Image.h"

namespace game {

class PersonalBackdrop {
  public:
    // How many of the picture's colours the bubbles take.
    static constexpr int kPaletteSize = 4;

    // A backdrop `width` x `height` pixels (the window's shape: it is stretched to it).
    static engine::render::Image draw(const engine::render::Image& picture, int width, int height);
    // The picture's main colours, most covering first: the most common of its coarsely
    // rounded colours, none too close to one chosen before it.
    static std::array<engine::core::Color3B, kPaletteSize> palette(
        const engine::render::Image& picture);
};

}  // namespace game
