// The GPU as the portable renderer sees it: textures, programs, framebuffers, state and draws,
// named by opaque ids. One backend implements it (gles2/GlDevice). The device keeps a cache
// of the state it set; raw GL run by a custom command must call invalidateStateCache().
// Main thread only, with the GL context current.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/TextureFormat.h"
#include "engine/render/Vertex.h"

namespace engine::render {

using GpuId = std::uint32_t;  // 0 is "none"

struct DeviceCaps {
    // Default framebuffer stencil bits >= 8 and packed depth-stencil renderbuffers.
    bool stencilSupported = false;
    float minPointSize = 1.f;
    float maxPointSize = 1.f;
    int maxTextureSize = 0;
};

enum class StencilFunc { Always, Never, Equal };

// Only what the clipping node needs: a test against `ref` under `readMask`, writes limited to
// `writeMask`, and fragments that fail the test either kept or replaced by `ref`.
struct StencilState {
    bool enabled = false;
    StencilFunc func = StencilFunc::Always;
    int ref = 0;
    std::uint32_t readMask = 0xff;
    std::uint32_t writeMask = 0xff;
    bool replaceOnFail = false;
};

struct FramebufferIds {
    GpuId framebuffer = 0;
    GpuId depthStencil = 0;
};

// Which buffers clear() touches.
enum ClearBits : unsigned { kClearColor = 1, kClearDepth = 2, kClearStencil = 4 };

class Device {
  public:
    // The attribute slots every program is linked with.
    static constexpr unsigned kAttribPosition = 0;  // "a_position"
    static constexpr unsigned kAttribTexCoord = 1;  // "a_texCoord"
    static constexpr unsigned kAttribColor = 2;     // "a_color"

    virtual ~Device() = default;

    // The device of the current context, or null before one exists.
    static Device* current();
    static void setCurrent(Device* device);

    virtual const DeviceCaps& caps() const = 0;
    // Tests stand in for a device without stencils: caps() then reports none.
    virtual void forceStencilUnsupported(bool forced) = 0;

    // `texels` as the format keeps them (RGBA8888 bytes or RGB565 words), first row at texture
    // coordinate v = 0; null leaves the texels undefined.
    virtual GpuId createTexture(int width, int height, const void* texels,
                                TextureFormat format) = 0;
    virtual void deleteTexture(GpuId texture) = 0;
    // Samples the nearest texel instead of blending four: for a picture shown texel for texel,
    // where it is exact and cheaper.
    virtual void setNearestFiltering(GpuId texture) = 0;
    // Replaces a rectangle of texels, rows in the texture's own order, RGBA8888.
    virtual void updateTexture(GpuId texture, int x, int y, int width, int height,
                               const std::uint8_t* rgba) = 0;

    // Null program and a GlShaderFailed log line on a compile or link error.
    virtual GpuId createProgram(const std::string& vertexSource,
                                const std::string& fragmentSource) = 0;
    virtual void deleteProgram(GpuId program) = 0;
    virtual int uniformLocation(GpuId program, const std::string& name) = 0;
    virtual void useProgram(GpuId program) = 0;
    // Uniform setters act on the program in use.
    virtual void setUniform(int location, const float* values, int components) = 0;
    virtual void setUniformInt(int location, int value) = 0;
    virtual void setUniformMatrix(int location, const core::Mat4& matrix) = 0;

    // Logs GlFramebufferIncomplete and returns zeros when the attachment fails.
    virtual FramebufferIds createFramebuffer(GpuId texture, int width, int height,
                                             bool depthStencil) = 0;
    virtual void deleteFramebuffer(const FramebufferIds& ids) = 0;
    // 0 is the window's framebuffer; the viewport covers width x height from (x, y).
    virtual void bindFramebuffer(GpuId framebuffer, int x, int y, int width, int height) = 0;

    virtual void setBlend(BlendFunc blend) = 0;
    virtual void bindTexture(GpuId texture) = 0;
    // Pixels of the bound framebuffer, origin bottom-left.
    virtual void setScissor(bool enabled, int x, int y, int width, int height) = 0;
    virtual void setStencil(const StencilState& state) = 0;
    virtual void setColorWrites(bool enabled) = 0;
    // Respects the current stencil write mask and scissor.
    virtual void clear(unsigned bits, core::Color4F color, int stencil) = 0;

    // Replaces the quad vertex buffer; draws then index into it.
    virtual void uploadQuadVertices(const Vertex* vertices, std::size_t count) = 0;
    // Quads [firstQuad, firstQuad + quadCount) of the uploaded buffer with the program in use;
    // returns the number of draw calls it took.
    virtual unsigned drawQuads(std::size_t firstQuad, std::size_t quadCount) = 0;
    // GL points from (x, y) pairs in client memory, only the position attribute enabled.
    virtual void drawPoints(const float* xy, std::size_t count) = 0;

    // RGBA, rows bottom first, of the bound framebuffer.
    virtual std::vector<std::uint8_t> readPixels(int x, int y, int width, int height) = 0;

    virtual void invalidateStateCache() = 0;
};

}  // namespace engine::render
