// The premultiplied-alpha rules of the whole engine, in one place:
//  - pictures decoded from files (and read-backs) are premultiplied when they become textures,
//    and draw with (One, OneMinusSrcAlpha);
//  - images made from raw bytes (the colouring masks) stay straight and draw with
//    (SrcAlpha, OneMinusSrcAlpha) for colour and (One, OneMinusSrcAlpha) for alpha, so that
//    what they leave in a target is premultiplied too;
//  - render textures hold premultiplied colour (everything drawn into them is), and read back
//    straight, so a saved PNG is an ordinary picture and drawing it again gives the same pixels.
// Rounding is to nearest both ways, which makes straight -> premultiplied -> straight ->
// premultiplied give the premultiplied bytes back unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/render/BlendFunc.h"

namespace engine::render {

// In place, `pixelCount` RGBA pixels.
void premultiplyPixels(std::uint8_t* rgba, std::size_t pixelCount);
void unpremultiplyPixels(std::uint8_t* rgba, std::size_t pixelCount);

constexpr BlendFunc defaultBlendFor(bool premultipliedTexture) {
    return premultipliedTexture ? BlendFunc::premultiplied() : BlendFunc::straight();
}

// The vertex colour that tints a texture by a node's colour and opacity: premultiplied
// textures need the colour scaled by the opacity too, or a faded sprite would brighten.
constexpr core::Color4B vertexColorFor(core::Color3B color, std::uint8_t opacity,
                                       bool premultipliedTexture) {
    if (!premultipliedTexture) return {color.r, color.g, color.b, opacity};
    auto scale = [opacity](std::uint8_t c) {
        return static_cast<std::uint8_t>((c * opacity + 127) / 255);
    };
    return {scale(color.r), scale(color.g), scale(color.b), opacity};
}

}  // namespace engine::render
