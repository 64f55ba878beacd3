// How a draw mixes with what is already in the target. Portable names for the GL factors, so
// that nodes and the game never include GL headers; the backend maps them.
#pragma once

namespace engine::render {

enum class BlendFactor {
    Zero,
    One,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstAlpha,
    OneMinusDstAlpha,
    SrcColor,
    OneMinusSrcColor,
    DstColor,
    OneMinusDstColor,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;

    constexpr bool operator==(const BlendFunc&) const = default;

    // Colour already multiplied by alpha: every picture decoded from a file, render textures.
    static constexpr BlendFunc premultiplied() {
        return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
    }
    // Straight colour: textures made from raw bytes, such as the colouring masks.
    static constexpr BlendFunc straight() {
        return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
    }
    // Overwrites the target; (One, Zero) is drawn with blending switched off.
    static constexpr BlendFunc disabled() { return {BlendFactor::One, BlendFactor::Zero}; }
    bool isDisabled() const { return *this == disabled(); }

    // Targets hold premultiplied colour. A straight source multiplies its colour by its alpha
    // on the way in, but its alpha must go in once, not squared: the alpha channel uses One
    // where the colour uses SrcAlpha.
    constexpr BlendFunc forAlphaChannel() const {
        return {src == BlendFactor::SrcAlpha ? BlendFactor::One : src, dst};
    }
};

}  // namespace engine::render
