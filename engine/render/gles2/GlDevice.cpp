// OpenGL ES 2.0 implementation of the render device, with a cache of the state it set so that
// batches do not repeat binds. It implements only what Device declares: one static quad
// index buffer (16383 quads per draw, larger runs split), a streamed vertex buffer, client
// memory for points, RGBA8 textures with linear (or nearest) filtering and clamped edges,
// framebuffers with an optional packed depth-stencil renderbuffer.
#include "engine/render/gles2/GlDevice.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine::render::gles2 {

namespace {

constexpr const char* kTag = "gl";
// Four vertices a quad with 16-bit indices: 16383 quads end at index 65531, which still fits a
// GLushort.
constexpr std::size_t kMaxQuadsPerDraw = 65536 / 4 - 1;

// With a buffer bound, GL takes a byte offset into it in a pointer's clothes. Made from the
// integer, not by adding to a null pointer, which is undefined behaviour.
const void* bufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

GLenum glFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstColor:
            return GL_DST_COLOR;
        case BlendFactor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

GLenum stencilCompare(StencilFunc f) {
    switch (f) {
        case StencilFunc::Always:
            return GL_ALWAYS;
        case StencilFunc::Never:
            return GL_NEVER;
        case StencilFunc::Equal:
            return GL_EQUAL;
    }
    return GL_ALWAYS;
}

// Spaces around both the list and the name make only whole names match. Otherwise
// GL_EXT_texture_compression_s3tc would also be found inside GL_EXT_texture_compression_s3tc_srgb.
// With no list to read, the answer is false.
bool hasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    std::string list = std::string(" ") + all + " ";
    return list.find(std::string(" ") + name + " ") != std::string::npos;
}

// Reading the error clears it. GL keeps an error until it is asked for, so the one reported may
// come from any call since the last check, not only from the step named in `where`.
void logGlError(const char* where) {
    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        core::logWarning(core::LogCode::GlError, kTag,
                         std::string(where) + ": GL error " + std::to_string(error));
}

// Gives 0 on failure, after logging the compiler's message and deleting the shader, so the caller
// has nothing to free. The message is cut to fit the 1024-byte buffer.
GLuint compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    core::logError(
        core::LogCode::GlShaderFailed, kTag,
        std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + info);
    glDeleteShader(shader);
    return 0;
}

// The cached members mirror what was last set through this class. GL calls made elsewhere on the
// same context can leave them out of date, and a needed bind would then be skipped, so
// invalidateStateCache() must follow such calls.
class GlDevice final : public Device {
  public:
    // Needs the GL context to be current already, since it queries limits and creates buffers.
    GlDevice() {
        GLint stencilBits = 0;
        // GL_STENCIL_BITS describes the bound framebuffer, so the window's own is bound before
        // asking.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
        // Both are needed: stencil bits in the window for clipping there, and the extension for
        // the packed renderbuffer that createFramebuffer() makes.
        realStencil_ = stencilBits >= 8 && hasExtension("GL_OES_packed_depth_stencil");
        caps_.stencilSupported = realStencil_;
        GLfloat range[2] = {1.f, 1.f};
        glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
        caps_.minPointSize = range[0];
        caps_.maxPointSize = range[1];
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &caps_.maxTextureSize);

        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &indexBuffer_);
        std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
        for (std::size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
            auto base = static_cast<GLushort>(q * 4);
            GLushort* i = &indices[q * 6];
            // With corners in LocalQuad's order, the two triangles share the diagonal from
            // bottom-right to top-left and wind the same way. Quad 2 gets 8, 9, 10 and 10, 9, 11.
            i[0] = base, i[1] = base + 1, i[2] = base + 2;
            i[3] = base + 2, i[4] = base + 1, i[5] = base + 3;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                     GL_STATIC_DRAW);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        // GL's default expects rows padded to 4 bytes, but the texels here are tightly packed. An
        // RGB565 row 3 pixels wide is 6 bytes, and GL would otherwise step 8.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        invalidateStateCache();
        logGlError("device setup");
    }

    // Deletes only the two buffers the device made for itself. Textures, programs and framebuffers
    // have to be deleted by whoever asked for them.
    ~GlDevice() override {
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
    }

    const DeviceCaps& caps() const override { return caps_; }
    void forceStencilUnsupported(bool forced) override {
        // Forcing can only take the stencil away; lifting it brings back what the hardware
        // reported. Only the reported capability changes: createFramebuffer() follows its own
        // argument.
        caps_.stencilSupported = realStencil_ && !forced;
    }

    // --- Textures ------------------------------------------------------------------------
    GpuId createTexture(int width, int height, const void* texels, TextureFormat format) override {
        GLuint id = 0;
        glGenTextures(1, &id);
        // The parameters and the upload below act on the bound texture, so this must come first.
        // The new texture stays bound afterwards.
        bindTexture(id);
        // GL's default minifying filter needs mipmaps, and a texture without them would sample as
        // black. Clamped edges are likewise what core ES 2.0 requires for sizes that are not
        // powers of two.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // ES 2.0 does not convert on upload: the internal format must equal the format given, and
        // the type tells it the texels are 16-bit words. Null texels reserve storage with
        // undefined contents.
        if (format == TextureFormat::Rgb565)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB,
                         GL_UNSIGNED_SHORT_5_6_5, texels);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         texels);
        logGlError("texture upload");
        return id;
    }

    // The pixels go up as RGBA bytes, so the texture must be an RGBA8888 one and the rectangle
    // must lie inside it; GL rejects anything else and leaves the texels as they were.
    void updateTexture(GpuId texture, int x, int y, int width, int height,
                       const std::uint8_t* rgba) override {
        bindTexture(texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        logGlError("texture update");
    }

    // GL stores filtering with the texture, so one call lasts for its lifetime. A texture made
    // anew starts linear again, which is why WindowFrame repeats the call when it rebuilds.
    void setNearestFiltering(GpuId texture) override {
        bindTexture(texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }

    void deleteTexture(GpuId texture) override {
        // GL may give the freed number to the next texture. With the old number still cached,
        // bindTexture() would skip the bind that new texture needs.
        if (texture == boundTexture_) boundTexture_ = kUnknown;
        glDeleteTextures(1, &texture);
    }

    // --- Programs ------------------------------------------------------------------------
    GpuId createProgram(const std::string& vertexSource,
                        const std::string& fragmentSource) override {
        GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
        // The fragment shader is compiled only if the vertex shader was, so a zero `fs` stands for
        // either failure and only `vs` can be left to delete.
        GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource) : 0;
        if (!fs) {
            if (vs) glDeleteShader(vs);
            return 0;
        }
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        // Locations take effect at link time, so they are set before it. Giving every program the
        // same three slots lets the drawing code set up attributes without knowing which program
        // is in use.
        glBindAttribLocation(program, kAttribPosition, "a_position");
        glBindAttribLocation(program, kAttribTexCoord, "a_texCoord");
        glBindAttribLocation(program, kAttribColor, "a_color");
        glLinkProgram(program);
        // An attached shader is only marked here; GL frees it together with the program. Done
        // before the status check, so neither outcome leaks one.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char info[1024] = {};
            glGetProgramInfoLog(program, sizeof info, nullptr, info);
            core::logError(core::LogCode::GlShaderFailed, kTag, std::string("link: ") + info);
            glDeleteProgram(program);
            return 0;
        }
        return program;
    }

    void deleteProgram(GpuId program) override {
        // As with textures, the number may be handed out again, and a stale match would make
        // useProgram() skip a program that was never made current.
        if (program == program_) program_ = kUnknown;
        glDeleteProgram(program);
    }

    int uniformLocation(GpuId program, const std::string& name) override {
        return glGetUniformLocation(program, name.c_str());
    }

    void useProgram(GpuId program) override {
        if (program == program_) return;
        glUseProgram(program);
        program_ = program;
    }

    // Writes to the program in use, so useProgram() comes first. Any count other than 1, 2 or 3
    // reads four floats from `v`. GL ignores a location of -1, which is what uniformLocation()
    // gives for a name the program does not use.
    void setUniform(int location, const float* v, int components) override {
        switch (components) {
            case 1:
                glUniform1fv(location, 1, v);
                break;
            case 2:
                glUniform2fv(location, 1, v);
                break;
            case 3:
                glUniform3fv(location, 1, v);
                break;
            default:
                glUniform4fv(location, 1, v);
                break;
        }
    }
    void setUniformInt(int location, int value) override { glUniform1i(location, value); }
    void setUniformMatrix(int location, const core::Mat4& matrix) override {
        // ES 2.0 cannot transpose on upload, so matrix.m has to be in column-major order.
        glUniformMatrix4fv(location, 1, GL_FALSE, matrix.m);
    }

    // --- Framebuffers --------------------------------------------------------------------
    FramebufferIds createFramebuffer(GpuId texture, int width, int height,
                                     bool depthStencil) override {
        FramebufferIds ids;
        glGenFramebuffers(1, &ids.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, ids.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        if (depthStencil) {
            glGenRenderbuffers(1, &ids.depthStencil);
            glBindRenderbuffer(GL_RENDERBUFFER, ids.depthStencil);
            // One renderbuffer holds both depth and stencil and is attached twice below, as ES 2.0
            // has no combined attachment point. Its size must match the texture's, or the
            // framebuffer is incomplete.
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      ids.depthStencil);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      ids.depthStencil);
        }
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // Goes back to the framebuffer last bound through bindFramebuffer(), before the status is
        // judged, so neither success nor failure changes where the caller is drawing.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            core::logError(core::LogCode::GlFramebufferIncomplete, kTag,
                           "framebuffer status " + std::to_string(status));
            deleteFramebuffer(ids);
            return {};
        }
        return ids;
    }

    void deleteFramebuffer(const FramebufferIds& ids) override {
        // GL falls back to the window when the bound framebuffer is deleted. Doing it explicitly
        // keeps framebuffer_ in step, so createFramebuffer() does not later restore a deleted one.
        // The viewport stays as it was until the next bindFramebuffer().
        if (ids.framebuffer == framebuffer_) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            framebuffer_ = 0;
        }
        if (ids.depthStencil) glDeleteRenderbuffers(1, &ids.depthStencil);
        if (ids.framebuffer) glDeleteFramebuffers(1, &ids.framebuffer);
    }

    // Not skipped for a repeated framebuffer, because the viewport may differ. The number is kept
    // for createFramebuffer() to return to.
    void bindFramebuffer(GpuId framebuffer, int x, int y, int width, int height) override {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        framebuffer_ = framebuffer;
        glViewport(x, y, width, height);
    }

    // --- State ---------------------------------------------------------------------------
    void setBlend(BlendFunc blend) override {
        if (blendKnown_ && blend == blend_) return;
        if (blend.isDisabled()) {
            glDisable(GL_BLEND);
        } else {
            // Blending is switched on only when it was off or unknown; between two active blends
            // just the factors change. Turning it off leaves old factors in GL, but the next
            // active blend differs from blend_ and so sets them again.
            if (!blendKnown_ || blend_.isDisabled()) glEnable(GL_BLEND);
            BlendFunc alpha = blend.forAlphaChannel();
            glBlendFuncSeparate(glFactor(blend.src), glFactor(blend.dst), glFactor(alpha.src),
                                glFactor(alpha.dst));
        }
        blend_ = blend;
        blendKnown_ = true;
    }

    void bindTexture(GpuId texture) override {
        if (texture == boundTexture_) return;
        // Textures are bound to unit 0 only, and boundTexture_ describes that unit alone.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture_ = texture;
    }

    void setScissor(bool enabled, int x, int y, int width, int height) override {
        if (enabled) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, width, height);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
    }

    void setStencil(const StencilState& s) override {
        if (s.enabled)
            glEnable(GL_STENCIL_TEST);
        else
            glDisable(GL_STENCIL_TEST);
        glStencilFunc(stencilCompare(s.func), s.ref, s.readMask);
        glStencilMask(s.writeMask);
        // The reference value is written where the stencil test fails. With StencilFunc::Never and
        // replaceOnFail, a shape marks its area in the stencil, within writeMask, and draws no
        // colour. Fragments that pass leave the stencil alone.
        glStencilOp(s.replaceOnFail ? GL_REPLACE : GL_KEEP, GL_KEEP, GL_KEEP);
    }

    void setColorWrites(bool enabled) override {
        GLboolean on = enabled ? GL_TRUE : GL_FALSE;
        glColorMask(on, on, on, on);
    }

    // GL applies the current scissor, colour mask and stencil write mask to clears too. After
    // setColorWrites(false) the colour stays, and after a setStencil() with a narrow writeMask
    // only those stencil bits are cleared.
    void clear(unsigned bits, core::Color4F color, int stencil) override {
        GLbitfield mask = 0;
        if (bits & kClearColor) {
            glClearColor(color.r, color.g, color.b, color.a);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (bits & kClearDepth) {
            // A depth clear has no effect while depth writes are masked off.
            glDepthMask(GL_TRUE);
            glClearDepthf(1.f);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (bits & kClearStencil) {
            glClearStencil(stencil);
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        glClear(mask);
    }

    // --- Drawing -------------------------------------------------------------------------
    void uploadQuadVertices(const Vertex* vertices, std::size_t count) override {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        // Replaces the whole buffer, so drawQuads() counts `firstQuad` from the start of the
        // latest upload. Fresh storage each time also means draws already issued keep the vertices
        // they were given.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)), vertices,
                     GL_STREAM_DRAW);
    }

    // Expects uploadQuadVertices() to have run. Gives the number of GL draw calls: 20000 quads
    // take two, of 16383 and 3617, and zero quads take none.
    unsigned drawQuads(std::size_t firstQuad, std::size_t quadCount) override {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        enableAttributes(true);
        unsigned calls = 0;
        while (quadCount > 0) {
            std::size_t n = std::min(quadCount, kMaxQuadsPerDraw);
            // The index buffer starts from vertex 0 and ES 2.0 has no base vertex, so the
            // attribute pointers are moved instead. After a full first run from quad 0, the second
            // begins at 16383 * 4 * 24 = 1572768 bytes.
            const std::size_t base = firstQuad * 4 * sizeof(Vertex);
            glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  bufferOffset(base));
            glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  bufferOffset(base + offsetof(Vertex, u)));
            // Normalised, so the bytes 0..255 reach the shader as 0..1.
            glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                  bufferOffset(base + offsetof(Vertex, r)));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
            firstQuad += n;
            quadCount -= n;
            ++calls;
        }
        return calls;
    }

    void drawPoints(const float* xy, std::size_t count) override {
        // With no buffer bound, GL takes `xy` as an address in client memory. It is read during
        // the draw call, so the array need not outlive this method.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        enableAttributes(false);
        glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, xy);
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(count));
    }

    // Reads from the framebuffer bound at the time, with (x, y) as the lower-left corner and the
    // bottom row first in the result. It waits for the GPU to finish the drawing before it.
    std::vector<std::uint8_t> readPixels(int x, int y, int width, int height) override {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        logGlError("read-back");
        return pixels;
    }

    // Makes the next call of each cached setter reach GL whatever value it is given.
    void invalidateStateCache() override {
        program_ = kUnknown;
        boundTexture_ = kUnknown;
        blendKnown_ = false;
        attributesKnown_ = false;
    }

  private:
    // Zero would not do as the unknown mark, since binding 0 is a valid request that must not be
    // skipped.
    static constexpr GpuId kUnknown = 0xffffffffu;

    // Quads use all three attributes, points only the position.
    void enableAttributes(bool all) {
        if (attributesKnown_ && allAttributes_ == all) return;
        glEnableVertexAttribArray(kAttribPosition);
        if (all) {
            glEnableVertexAttribArray(kAttribTexCoord);
            glEnableVertexAttribArray(kAttribColor);
        } else {
            // An array left enabled would be fetched for points as well, through the pointers of
            // the last quad draw and possibly past the end of their data.
            glDisableVertexAttribArray(kAttribTexCoord);
            glDisableVertexAttribArray(kAttribColor);
        }
        allAttributes_ = all;
        attributesKnown_ = true;
    }

    DeviceCaps caps_;
    // What the hardware offers, kept apart from caps_ so that forceStencilUnsupported(false) can
    // restore it.
    bool realStencil_ = false;
    GLuint vertexBuffer_ = 0, indexBuffer_ = 0;
    GpuId program_ = kUnknown;
    GpuId boundTexture_ = kUnknown;
    GpuId framebuffer_ = 0;
    BlendFunc blend_;
    // BlendFunc has no value for "unknown", so a separate flag says whether blend_ can be relied
    // on.
    bool blendKnown_ = false;
    bool allAttributes_ = false;
    bool attributesKnown_ = false;
};

}  // namespace

// The GL context must be current on the calling thread, as the constructor issues GL calls at
// once.
std::unique_ptr<Device> createDevice() {
    return std::make_unique<GlDevice>();
}

}  // namespace engine::render::gles2
