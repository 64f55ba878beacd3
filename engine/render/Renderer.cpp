// Renderer: queueing and batching of quads, command execution, target/scissor/clip stacks.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Memory.h"
#include "engine/core/RedrawRequest.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Image.h"
#include "engine/render/PremultipliedAlpha.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gles2/GlDevice.h"

namespace engine::render {

namespace {

constexpr int kMaxClipDepth = 8;

core::Mat4 flatProjection(float width, float height) {
    return core::Mat4::orthographic(0.f, width, 0.f, height, -1024.f, 1024.f);
}

// A 60-degree camera on the window's centre line, as far away as makes the z = 0 plane
// exactly window-sized.
core::Mat4 cameraProjection(float width, float height) {
    float eyeZ = height / 2.f / std::tan(core::degreesToRadians(30.f));
    float depth = std::max(width, height);
    return core::Mat4::perspective(60.f, width / height, 1.f, eyeZ + 2.f * depth) *
           core::Mat4::lookAt(width / 2.f, height / 2.f, eyeZ, width / 2.f, height / 2.f, 0.f, 0.f,
                              1.f, 0.f);
}

}  // namespace

std::unique_ptr<Renderer> Renderer::create(const core::Size& windowSize) {
    core::keepFrameMemory();
    return std::make_unique<Renderer>(gles2::createDevice(), windowSize);
}

Renderer::Renderer(std::unique_ptr<Device> device, const core::Size& windowSize)
    : device_(std::move(device)),
      windowSize_(windowSize),
      windowPicture_(core::Vec2(), windowSize) {
    Device::setCurrent(device_.get());
    frames_.push_back(windowFrame());
    defaultProgram_ = ShaderProgram::createWithSource(shaders::kQuadVertex, shaders::kQuadFragment);
    alphaTestProgram_ =
        ShaderProgram::createWithSource(shaders::kQuadVertex, shaders::kAlphaTestFragment);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    Image pixel;
    pixel.initWithRawData(white, 1, 1);
    whiteTexture_ = Texture2D::createWithImage(pixel);
}

Renderer::~Renderer() {
    commands_.clear();
    frames_.clear();
    whiteTexture_.reset();
    defaultProgram_.reset();
    alphaTestProgram_.reset();
    if (Device::current() == device_.get()) Device::setCurrent(nullptr);
}

Renderer::TargetFrame Renderer::windowFrame() {
    TargetFrame frame;
    frame.width = static_cast<int>(windowSize_.width);
    frame.height = static_cast<int>(windowSize_.height);
    frame.projection = projection_ == Projection::Perspective3D
                           ? cameraProjection(windowSize_.width, windowSize_.height)
                           : flatProjection(windowSize_.width, windowSize_.height);
    frame.projectionSerial = nextProjectionSerial_++;
    return frame;
}

void Renderer::setProjection(Projection projection) {
    projection_ = projection;
    TargetFrame& base = frames_.front();
    TargetFrame fresh = windowFrame();
    base.projection = fresh.projection;
    base.projectionSerial = fresh.projectionSerial;
}

// --- Frame -----------------------------------------------------------------------------------

void Renderer::beginFrame() {
    stats_ = {};
    frames_.resize(1);
    frames_.front().scissors.clear();
    frames_.front().clips.clear();
    frames_.front().clipDepth = 0;
    bindFrame(frames_.front());
    device_->setColorWrites(true);
    // The whole framebuffer, bars around a letterboxed picture included.
    device_->setScissor(false, 0, 0, 0, 0);
    device_->clear(kClearColor | kClearDepth | kClearStencil, {0.f, 0.f, 0.f, 1.f}, 0);
    applyScissor(frames_.front());
}

void Renderer::endFrame() {
    render();
    lastFrameStats_ = stats_;
}

void Renderer::render() {
    std::vector<Command> commands = std::move(commands_);
    std::vector<Vertex> vertices = std::move(vertices_);
    commands_.clear();
    vertices_.clear();
    unsigned serial = nextRenderSerial_++;
    for (const Command& command : commands)
        execute(command, vertices, serial);
    // Keep the larger buffers for the next frame instead of growing new ones.
    if (commands_.empty() && vertices_.empty()) {
        commands.clear();
        vertices.clear();
        commands_ = std::move(commands);
        vertices_ = std::move(vertices);
    }
}

void Renderer::execute(const Command& command, const std::vector<Vertex>& vertices,
                       unsigned serial) {
    if (!command.program) {
        command.custom();
        return;
    }
    if (uploadedSerial_ != serial) {
        device_->uploadQuadVertices(vertices.data(), vertices.size());
        uploadedSerial_ = serial;
    }
    ShaderProgram& program = *command.program;
    device_->useProgram(program.gpuId());
    const TargetFrame& frame = frames_.back();
    if (program.getProjectionSerial() != frame.projectionSerial) {
        device_->setUniformMatrix(program.getMvpLocation(), frame.projection);
        program.setProjectionSerial(frame.projectionSerial);
    }
    device_->bindTexture(command.texture ? command.texture->gpuId() : 0);
    device_->setBlend(command.blend);
    stats_.drawCalls += device_->drawQuads(command.firstQuad, command.quadCount);
    stats_.quads += static_cast<unsigned>(command.quadCount);
}

// --- Queueing --------------------------------------------------------------------------------

namespace {

// Whether the sprite program drawing this colour would leave every target pixel as it was: no
// colour comes in and the target is kept. Only the sprite program is known to multiply by
// the vertex colour; a stencil mark counts every fragment whatever its colour.
bool leavesTargetUnchanged(BlendFunc blend, core::Color4B color) {
    if (color.a != 0) return false;
    const bool noSource =
        blend.src == BlendFactor::SrcAlpha ||
        (blend.src == BlendFactor::One && color.r == 0 && color.g == 0 && color.b == 0);
    const bool keepsTarget =
        blend.dst == BlendFactor::OneMinusSrcAlpha || blend.dst == BlendFactor::One;
    return noSource && keepsTarget;
}

}  // namespace

void Renderer::addQuad(Texture2D* texture, BlendFunc blend, ShaderProgram* program,
                       const LocalQuad& quad, const core::Mat4& mv, core::Color4B color) {
    // Nodes faded out to nothing (waiting buttons, hidden-by-fade pictures) cost no quad.
    if (programOverrides_.empty() && (!program || program == defaultProgram_.get()) &&
        leavesTargetUnchanged(blend, color))
        return;
    // Queued outside a frame (a render texture drawn from a touch), it shows in the next.
    core::RedrawRequest::request();
    if (!programOverrides_.empty()) program = programOverrides_.back();
    if (!program) program = defaultProgram_.get();
    if (!program) return;
    if (commands_.empty() || commands_.back().program.get() != program ||
        commands_.back().texture.get() != texture || commands_.back().blend != blend) {
        Command command;
        command.program = program;
        command.texture = texture;
        command.blend = blend;
        command.firstQuad = vertices_.size() / 4;
        commands_.push_back(std::move(command));
    }
    ++commands_.back().quadCount;
    // The model-view has no projective row (3D turns are rotations), so w stays 1.
    const float* m = mv.m;
    for (int i = 0; i < 4; ++i) {
        float x = quad.x[i], y = quad.y[i];
        vertices_.push_back({m[0] * x + m[4] * y + m[12], m[1] * x + m[5] * y + m[13],
                             m[2] * x + m[6] * y + m[14], quad.u[i], quad.v[i], color.r, color.g,
                             color.b, color.a});
    }
}

void Renderer::addCommand(std::function<void()> command) {
    core::RedrawRequest::request();
    Command c;
    c.custom = std::move(command);
    commands_.push_back(std::move(c));
}

void Renderer::pushProgramOverride(ShaderProgram* program) {
    programOverrides_.push_back(program);
}

void Renderer::popProgramOverride() {
    if (!programOverrides_.empty()) programOverrides_.pop_back();
}

void Renderer::setWindowPicture(const core::Rect& pixels) {
    if (pixels == windowPicture_) return;
    windowPicture_ = pixels;
    core::RedrawRequest::request();
}

void Renderer::bindFrame(const TargetFrame& frame) {
    if (frame.target) {
        device_->bindFramebuffer(frame.target->framebufferId(), 0, 0, frame.width, frame.height);
    } else {
        const core::Rect& p = windowPicture_;
        device_->bindFramebuffer(0, static_cast<int>(p.origin.x), static_cast<int>(p.origin.y),
                                 static_cast<int>(p.size.width), static_cast<int>(p.size.height));
    }
    applyScissor(frame);
    device_->setStencil(frame.clips.empty() ? StencilState{} : frame.clips.back());
}

void Renderer::applyScissor(const TargetFrame& frame) {
    const bool placed = !frame.target && windowPicture_ != core::Rect(core::Vec2(), windowSize_);
    if (frame.scissors.empty() && !placed) {
        device_->setScissor(false, 0, 0, 0, 0);
        return;
    }
    ScissorBox box = frame.scissors.empty() ? ScissorBox{0, 0, frame.width, frame.height}
                                            : frame.scissors.back();
    if (placed) {
        const double sx = windowPicture_.size.width / windowSize_.width;
        const double sy = windowPicture_.size.height / windowSize_.height;
        const int x0 = static_cast<int>(std::floor(windowPicture_.origin.x + box.x * sx));
        const int y0 = static_cast<int>(std::floor(windowPicture_.origin.y + box.y * sy));
        const int x1 =
            static_cast<int>(std::ceil(windowPicture_.origin.x + (box.x + box.width) * sx));
        const int y1 =
            static_cast<int>(std::ceil(windowPicture_.origin.y + (box.y + box.height) * sy));
        box = {x0, y0, x1 - x0, y1 - y0};
    }
    device_->setScissor(true, box.x, box.y, box.width, box.height);
}

void Renderer::pushRenderTarget(RenderTarget* target) {
    core::RefPtr<RenderTarget> held(target);
    addCommand([this, held] {
        TargetFrame frame;
        frame.target = held;
        frame.width = held->getWidth();
        frame.height = held->getHeight();
        frame.projection =
            flatProjection(static_cast<float>(frame.width), static_cast<float>(frame.height));
        frame.projectionSerial = nextProjectionSerial_++;
        frames_.push_back(std::move(frame));
        bindFrame(frames_.back());
    });
}

void Renderer::popRenderTarget() {
    addCommand([this] {
        if (frames_.size() > 1) frames_.pop_back();
        bindFrame(frames_.back());
    });
}

void Renderer::clearTarget(unsigned bits, core::Color4F color, int stencil) {
    addCommand([this, bits, color, stencil] {
        device_->setColorWrites(true);
        StencilState writeAll;
        device_->setStencil(writeAll);
        device_->clear(bits, color, stencil);
        const TargetFrame& frame = frames_.back();
        device_->setStencil(frame.clips.empty() ? StencilState{} : frame.clips.back());
    });
}

void Renderer::beginScissor(const core::Rect& rect) {
    addCommand([this, rect] {
        TargetFrame& frame = frames_.back();
        int x0 = static_cast<int>(std::floor(rect.getMinX()));
        int y0 = static_cast<int>(std::floor(rect.getMinY()));
        int x1 = static_cast<int>(std::ceil(rect.getMaxX()));
        int y1 = static_cast<int>(std::ceil(rect.getMaxY()));
        if (!frame.scissors.empty()) {
            const ScissorBox& outer = frame.scissors.back();
            x0 = std::max(x0, outer.x);
            y0 = std::max(y0, outer.y);
            x1 = std::min(x1, outer.x + outer.width);
            y1 = std::min(y1, outer.y + outer.height);
        }
        ScissorBox box{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        frame.scissors.push_back(box);
        applyScissor(frame);
    });
}

void Renderer::endScissor() {
    addCommand([this] {
        TargetFrame& frame = frames_.back();
        if (!frame.scissors.empty()) frame.scissors.pop_back();
        bindFrame(frame);
    });
}

// Clip n (0-based) owns stencil bit n; content shows where bit n is set (clear when
// inverted) and every enclosing clip's bit is set.
void Renderer::beginClipMask(float alphaThreshold) {
    addCommand([this, alphaThreshold] {
        TargetFrame& frame = frames_.back();
        int layer = frame.clipDepth++;
        if (layer >= kMaxClipDepth) return;
        std::uint32_t bit = 1u << layer;
        StencilState mark;
        mark.enabled = true;
        mark.func = StencilFunc::Never;
        mark.ref = static_cast<int>(bit);
        mark.readMask = bit;
        mark.writeMask = bit;
        mark.replaceOnFail = true;
        device_->setStencil(mark);
        device_->clear(kClearStencil, {}, 0);
        device_->setColorWrites(false);
        if (alphaTestProgram_) alphaTestProgram_->setUniform("u_alphaThreshold", alphaThreshold);
    });
    pushProgramOverride(alphaThreshold < 1.f ? alphaTestProgram_.get() : nullptr);
}

void Renderer::beginClipContent(bool inverted) {
    popProgramOverride();
    addCommand([this, inverted] {
        TargetFrame& frame = frames_.back();
        device_->setColorWrites(true);
        int layer = frame.clipDepth - 1;
        if (layer >= kMaxClipDepth) return;
        std::uint32_t bit = 1u << layer, enclosing = bit - 1;
        StencilState test;
        test.enabled = true;
        test.func = StencilFunc::Equal;
        test.ref = static_cast<int>((inverted ? 0u : bit) | enclosing);
        test.readMask = bit | enclosing;
        test.writeMask = 0;
        frame.clips.push_back(test);
        device_->setStencil(test);
    });
}

void Renderer::endClip() {
    addCommand([this] {
        TargetFrame& frame = frames_.back();
        if (frame.clipDepth-- > kMaxClipDepth) return;
        if (!frame.clips.empty()) frame.clips.pop_back();
        device_->setStencil(frame.clips.empty() ? StencilState{} : frame.clips.back());
    });
}

// --- Custom drawing and read-back ------------------------------------------------------------

void Renderer::drawPoints(const float* xy, std::size_t count) {
    device_->drawPoints(xy, count);
    ++stats_.drawCalls;
}

std::vector<std::uint8_t> Renderer::readPixels(RenderTarget* target, int x, int y, int width,
                                               int height) {
    render();
    if (target) {
        device_->bindFramebuffer(target->framebufferId(), 0, 0, target->getWidth(),
                                 target->getHeight());
    } else {
        device_->bindFramebuffer(0, 0, 0, static_cast<int>(windowPicture_.size.width),
                                 static_cast<int>(windowPicture_.size.height));
        x += static_cast<int>(windowPicture_.origin.x);
        y += static_cast<int>(windowPicture_.origin.y);
    }
    std::vector<std::uint8_t> pixels = device_->readPixels(x, y, width, height);
    bindFrame(frames_.back());
    return pixels;
}

Image Renderer::readImage(RenderTarget* target) {
    int w = target ? target->getWidth() : static_cast<int>(windowPicture_.size.width);
    int h = target ? target->getHeight() : static_cast<int>(windowPicture_.size.height);
    std::vector<std::uint8_t> rows = readPixels(target, 0, 0, w, h);
    std::vector<std::uint8_t> flipped(rows.size());
    std::size_t stride = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(rows.data() + stride * (h - 1 - y), stride, flipped.data() + stride * y);
    unpremultiplyPixels(flipped.data(), flipped.size() / 4);
    Image image;
    image.initWithRawData(flipped.data(), w, h);
    image.setPremultipliedOnUpload(true);
    return image;
}

}  // namespace engine::render
