// The sources of the engine's own programs: tinted textured quads, the same with an alpha test
// for stencil masks (GLES2 has no fixed-function alpha test, so it is a discard), and the copy
// of the window's kept picture.
#pragma once

namespace engine::render::shaders {

inline constexpr const char* kQuadVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVP;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = u_MVP * a_position;
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

inline constexpr const char* kQuadFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

inline constexpr const char* kAlphaTestFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    vec4 color = texture2D(u_texture, v_texCoord) * v_color;
    if (color.a <= u_alphaThreshold)
        discard;
    gl_FragColor = color;
}
)";

// The kept window picture copied texel for texel: high precision where there is any, so that
// texture coordinates across a wide window still land on texel centres.
inline constexpr const char* kCopyFragment = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

}  // namespace engine::render::shaders
