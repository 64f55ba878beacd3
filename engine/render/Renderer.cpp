// Renderer: queueing and batching of quads, command execution, target/scissor/clip stacks.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Memory.h"
#include "engine/core/RedrawRequest.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Image.h"
#include "engine/render/PremultipliedAlpha.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/WindowFrame.h"
#include "engine/render/gles2/GlDevice.h"

namespace engine::render {

namespace {

// Each nested clip takes one stencil bit, so eight levels fill an 8-bit stencil buffer. Deeper
// clips are counted but draw no mask of their own, and their content stays under the eighth clip's
// test.
constexpr int kMaxClipDepth = 8;

// One unit is one pixel, with the origin at the bottom left and y going up. Anything beyond 1024
// units in front of or behind the z = 0 plane is cut.
core::Mat4 flatProjection(float width, float height) {
    return core::Mat4::orthographic(0.f, width, 0.f, height, -1024.f, 1024.f);
}

// A 60-degree camera on the window's centre line, as far away as makes the z = 0 plane
// exactly window-sized.
core::Mat4 cameraProjection(float width, float height) {
    // Half the height over the tangent of half the view angle: a window 640 high gives 320 /
    // 0.577, about 554. The far plane lies twice the longer side behind z = 0, which leaves room
    // for pictures turned out of the plane.
    float eyeZ = height / 2.f / std::tan(core::degreesToRadians(30.f));
    float depth = std::max(width, height);
    return core::Mat4::perspective(60.f, width / height, 1.f, eyeZ + 2.f * depth) *
           core::Mat4::lookAt(width / 2.f, height / 2.f, eyeZ, width / 2.f, height / 2.f, 0.f, 0.f,
                              1.f, 0.f);
}

// Folds a value into a fingerprint: one multiply a word, as every quad of every frame goes
// through it, yet enough that two different quads drawn at the same place in two frames do not
// pass for one another.
std::uint64_t fold(std::uint64_t hash, std::uint64_t value) {
    // Multiplying carries bits only upwards, so the shift brings the mixed high bits back down for
    // the next round. The result depends on the order of the values folded in.
    hash = (hash ^ value) * 0x9e3779b97f4a7c15ULL;
    return hash ^ (hash >> 29);
}

std::uint64_t fold(std::uint64_t hash, const core::Rect& rect) {
    // The floats are compared by their bits, so 0 and -0 count as different. That can only cost a
    // redraw, never miss one.
    const float corners[4] = {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
    std::uint32_t bits[4];
    std::memcpy(bits, corners, sizeof bits);
    for (std::uint32_t b : bits)
        hash = fold(hash, b);
    return hash;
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
    // The programs and the texture below are created without being handed a device, so the current
    // one has to be set before them.
    Device::setCurrent(device_.get());
    // The bottom entry is the window's frame and stays for the renderer's whole life. Code that
    // calls frames_.front() or frames_.back() without a check relies on it.
    frames_.push_back(windowFrame());
    defaultProgram_ = ShaderProgram::createWithSource(shaders::kQuadVertex, shaders::kQuadFragment);
    alphaTestProgram_ =
        ShaderProgram::createWithSource(shaders::kQuadVertex, shaders::kAlphaTestFragment);
    copyProgram_ = ShaderProgram::createWithSource(shaders::kQuadVertex, shaders::kCopyFragment);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    Image pixel;
    pixel.initWithRawData(white, 1, 1);
    whiteTexture_ = Texture2D::createWithImage(pixel);
}

Renderer::~Renderer() {
    // Commands hold textures and programs, and frames hold render targets. They are let go while
    // the device is still current and alive; device_ itself goes after this body.
    commands_.clear();
    frames_.clear();
    windowFrame_.reset();
    whiteTexture_.reset();
    defaultProgram_.reset();
    alphaTestProgram_.reset();
    copyProgram_.reset();
    // Another renderer may have made its own device current since, and that one is left in place.
    if (Device::current() == device_.get()) Device::setCurrent(nullptr);
}

Renderer::TargetFrame Renderer::windowFrame() {
    TargetFrame frame;
    frame.width = static_cast<int>(windowSize_.width);
    frame.height = static_cast<int>(windowSize_.height);
    frame.projection = projection_ == Projection::Perspective3D
                           ? cameraProjection(windowSize_.width, windowSize_.height)
                           : flatProjection(windowSize_.width, windowSize_.height);
    // A serial of its own makes execute() send the matrix again to each program that last drew
    // with another projection.
    frame.projectionSerial = nextProjectionSerial_++;
    return frame;
}

// Only the matrix and its serial are replaced, so open scissors and clips survive. The matrix is
// read when commands run, so window quads already queued are drawn with the new one too.
// Fingerprints do not include the projection, hence the last frame's record has to go.
void Renderer::setProjection(Projection projection) {
    projection_ = projection;
    TargetFrame& base = frames_.front();
    TargetFrame fresh = windowFrame();
    base.projection = fresh.projection;
    base.projectionSerial = fresh.projectionSerial;
    tracker_.forgetLastFrame();
}

// --- Frame -----------------------------------------------------------------------------------

void Renderer::beginFrame() {
    stats_ = {};
    // Drops any target frames left on the stack, so that a push without its pop cannot send the
    // next frame's drawing into a texture.
    frames_.resize(1);
    frames_.front().scissors.clear();
    frames_.front().clips.clear();
    frames_.front().clipDepth = 0;
    // Comes before the check below, which looks at the kept picture this call may have just
    // replaced.
    keepWindowFrame();
    if (core::RedrawRequest::takeWholeWindow() || !windowFrame_ || windowFrame_->isLost())
        tracker_.forgetLastFrame();
    tracker_.beginFrame(static_cast<int>(windowPicture_.size.width),
                        static_cast<int>(windowPicture_.size.height));
    // The bottom entry stands for no scissor and no clip. Each nested scissor or clip folds its
    // own data onto the entry below it.
    queuedWindowState_.assign(1, 0);
    ++frameSerial_;
    frameOpen_ = true;
    frameStarted_ = false;
    changedWindow_ = false;
}

// The order matters: closing the record gives the changed areas, those are cleared, and only then
// does the queue draw into them. If a read-back already started the frame, it was started whole
// and the damage found here is not needed.
void Renderer::endFrame() {
    Damage damage = tracker_.endFrame();
    if (!frameStarted_) startWindowFrame(std::move(damage));
    render();
    frameOpen_ = false;
    // Only ever set here, so a change waits for present() even when unchanged frames come in
    // between.
    if (changedWindow_) windowFramebufferStale_ = true;
    lastFrameStats_ = stats_;
}

// Runs the queue in order. The public calls do their bookkeeping at once (fingerprints,
// queuedWindowState_, program overrides), while frames_ and the device state change only when the
// queued commands run here. Code on one side must not read the other side's state as if both were
// in step.
void Renderer::render() {
    // Run before the frame is complete (a read-back while the scene is drawn), it cannot know
    // yet what changed: the frame is drawn whole.
    if (frameOpen_ && !frameStarted_) startWindowFrame({true, {}});
    // The queues are moved out first, because a custom command may queue more work or call
    // render() itself, which would otherwise change the vectors being walked.
    std::vector<Command> commands = std::move(commands_);
    std::vector<Vertex> vertices = std::move(vertices_);
    std::vector<PixelBox> boxes = std::move(quadBoxes_);
    commands_.clear();
    vertices_.clear();
    quadBoxes_.clear();
    // The serial lets execute() upload this run's vertices once. A nested render() has a serial of
    // its own, so the outer run uploads its vertices again afterwards.
    unsigned serial = nextRenderSerial_++;
    for (const Command& command : commands)
        execute(command, vertices, boxes, serial);
    // Keep the larger buffers for the next frame instead of growing new ones.
    if (commands_.empty() && vertices_.empty()) {
        // Skipped when a command queued something while running: those new entries must stay for
        // the next render().
        commands.clear();
        vertices.clear();
        boxes.clear();
        commands_ = std::move(commands);
        vertices_ = std::move(vertices);
        quadBoxes_ = std::move(boxes);
    }
}

void Renderer::execute(const Command& command, const std::vector<Vertex>& vertices,
                       const std::vector<PixelBox>& boxes, unsigned serial) {
    // A command without a program is a custom one. It needs no vertices, so a queue made only of
    // these uploads nothing.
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
    // Read at this moment, not when the quad was queued, since earlier push and pop commands
    // decide which target is bound.
    const TargetFrame& frame = frames_.back();
    // A uniform belongs to its program, so the matrix is sent only if this program last drew with
    // another projection.
    if (program.getProjectionSerial() != frame.projectionSerial) {
        device_->setUniformMatrix(program.getMvpLocation(), frame.projection);
        program.setProjectionSerial(frame.projectionSerial);
    }
    device_->bindTexture(command.texture ? command.texture->gpuId() : 0);
    device_->setBlend(command.blend);
    // Counts the quads queued, including those that drawChangedParts() then leaves out.
    stats_.quads += static_cast<unsigned>(command.quadCount);
    // Only quads with a recorded box may be cut down to the changed areas. Offscreen targets are
    // drawn in full, and so is a frame marked whole.
    if (!frame.target && command.inWindow && !damage_.whole) {
        drawChangedParts(command, boxes);
        return;
    }
    // Drawn into the window outside any frame's record: the next frame cannot tell what it
    // covered.
    if (!frame.target && !command.inWindow) tracker_.forgetLastFrame();
    stats_.drawCalls += device_->drawQuads(command.firstQuad, command.quadCount);
}

// Draws a batch once for each changed box, with the scissor set to that box. A quad that reaches
// two boxes is drawn under both scissors.
void Renderer::drawChangedParts(const Command& command, const std::vector<PixelBox>& boxes) {
    const TargetFrame& frame = frames_.back();
    PixelBox limit;
    const bool scissored = scissorPixels(frame, limit);
    const std::size_t begin = command.firstQuad, end = begin + command.quadCount;
    for (const PixelBox& changed : damage_.boxes) {
        const PixelBox box = scissored ? changed.intersection(limit) : changed;
        if (box.isEmpty()) continue;
        // The run of quads from the first to the last that reach the box: one draw call.
        std::size_t first = begin, last = end;
        // If only quads 12 and 15 of a batch 10 to 19 reach the box, 12 to 15 are drawn in one
        // call. The scissor cuts away 13 and 14, and the drawing order is kept.
        while (first < end && !boxes[first].intersects(box))
            ++first;
        if (first == end) continue;
        // Needs no lower bound, because the quad at first is known to reach the box.
        while (!boxes[last - 1].intersects(box))
            --last;
        device_->setScissor(true, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
        stats_.drawCalls += device_->drawQuads(first, last - first);
    }
    // The commands that follow expect the frame's own scissor, not the last changed box.
    applyScissor(frame);
}

// --- Queueing --------------------------------------------------------------------------------

namespace {

// Whether the sprite program drawing this colour would leave every target pixel as it was: no
// colour comes in and the target is kept. Only the sprite program is known to multiply by
// the vertex colour; a stencil mark counts every fragment whatever its colour.
bool leavesTargetUnchanged(BlendFunc blend, core::Color4B color) {
    // With alpha 0 the SrcAlpha factor is 0 and OneMinusSrcAlpha is 1. The One factor adds the
    // colour itself, so that must be black, as vertexColorFor() makes it for a premultiplied
    // texture: 200 at opacity 0 gives (0 + 127) / 255 = 0.
    if (color.a != 0) return false;
    const bool noSource =
        blend.src == BlendFactor::SrcAlpha ||
        (blend.src == BlendFactor::One && color.r == 0 && color.g == 0 && color.b == 0);
    const bool keepsTarget =
        blend.dst == BlendFactor::OneMinusSrcAlpha || blend.dst == BlendFactor::One;
    return noSource && keepsTarget;
}

}  // namespace

// Adds a quad to the last batch if program, texture, blend and recording state all match, and
// opens a new batch otherwise. Quads are never reordered to batch better, as blending depends on
// their order.
void Renderer::addQuad(Texture2D* texture, BlendFunc blend, ShaderProgram* program,
                       const LocalQuad& quad, const core::Mat4& mv, core::Color4B color) {
    // Nodes faded out to nothing (waiting buttons, hidden-by-fade pictures) cost no quad.
    if (programOverrides_.empty() && (!program || program == defaultProgram_.get()) &&
        leavesTargetUnchanged(blend, color))
        return;
    // Queued outside a frame (a render texture drawn from a touch), it shows in the next.
    core::RedrawRequest::request();
    // An override wins over the caller's program. A null override is a real one: it falls through
    // to the default program below.
    if (!programOverrides_.empty()) program = programOverrides_.back();
    if (!program) program = defaultProgram_.get();
    if (!program) return;
    // Only quads bound for the window within an open frame are fingerprinted; those for a render
    // texture show through its content serial instead.
    const bool recorded = queuedTargetDepth_ == 0 && frameOpen_;
    // A custom command has no program and so never matches, which keeps quads queued after it from
    // being drawn before it.
    if (commands_.empty() || commands_.back().program.get() != program ||
        commands_.back().texture.get() != texture || commands_.back().blend != blend ||
        commands_.back().inWindow != recorded) {
        Command command;
        command.program = program;
        command.texture = texture;
        command.blend = blend;
        // Four vertices make a quad, so this is the index of the next one, for vertices_ and
        // quadBoxes_ alike.
        command.firstQuad = vertices_.size() / 4;
        command.inWindow = recorded;
        commands_.push_back(std::move(command));
    }
    ++commands_.back().quadCount;
    // The model-view has no projective row (3D turns are rotations), so w stays 1.
    const float* m = mv.m;
    // Corners are transformed here on the CPU, which lets quads of differently placed nodes share
    // one draw call.
    for (int i = 0; i < 4; ++i) {
        float x = quad.x[i], y = quad.y[i];
        vertices_.push_back({m[0] * x + m[4] * y + m[12], m[1] * x + m[5] * y + m[13],
                             m[2] * x + m[6] * y + m[14], quad.u[i], quad.v[i], color.r, color.g,
                             color.b, color.a});
    }
    // Unrecorded quads get an entry too, or the boxes would no longer line up with the quad
    // numbers.
    quadBoxes_.emplace_back();
    if (recorded) recordWindowQuad(texture, blend, program, &vertices_[vertices_.size() - 4]);
}

// Works out which pixels of the kept picture a quad may touch and a fingerprint of what it draws
// there, and hands both to the tracker. Whatever can change a quad's look must be in the
// fingerprint, or the old pixels stay on screen.
void Renderer::recordWindowQuad(Texture2D* texture, BlendFunc blend, ShaderProgram* program,
                                const Vertex* corners) {
    const float width = windowPicture_.size.width, height = windowPicture_.size.height;
    // From window units to picture pixels: with a window 960 wide and a picture 1440 wide, x = 100
    // lands on pixel 150.
    const float sx = width / windowSize_.width, sy = height / windowSize_.height;
    const core::Mat4& p = frames_.front().projection;
    // The box starts inside out, so the first corner sets all four sides.
    float x0 = width, y0 = height, x1 = 0.f, y1 = 0.f;
    for (int i = 0; i < 4; ++i) {
        const Vertex& c = corners[i];
        float px = c.x * sx, py = c.y * sy;
        // The camera shows the plane z = 0 point for pixel; a corner turned out of it (a flip,
        // the orbit camera) lands where the camera puts it.
        if (c.z != 0.f && projection_ == Projection::Perspective3D) {
            const float w = p.m[3] * c.x + p.m[7] * c.y + p.m[11] * c.z + p.m[15];
            if (w <= 1e-6f) {
                tracker_.addUnknown();  // behind the camera: no box to speak of
                return;
            }
            // Dividing by w gives -1 to 1 across the view, which is moved to 0 to 1 and scaled to
            // pixels: 0 falls on the middle column.
            px = ((p.m[0] * c.x + p.m[4] * c.y + p.m[8] * c.z + p.m[12]) / w + 1.f) / 2.f * width;
            py = ((p.m[1] * c.x + p.m[5] * c.y + p.m[9] * c.z + p.m[13]) / w + 1.f) / 2.f * height;
        }
        x0 = std::min(x0, px);
        y0 = std::min(y0, py);
        x1 = std::max(x1, px);
        y1 = std::max(y1, py);
    }
    // A pixel around it: the corners' rounding may reach one more.
    const PixelBox box{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                       static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
    quadBoxes_.back() = box;

    // The state covers the scissors and clips around the quad, and the content serial covers a
    // texture drawn into again under the same pointer.
    std::uint64_t print =
        fold(queuedWindowState_.back(), texture ? texture->getContentSerial() : 0);
    print = fold(print, reinterpret_cast<std::uintptr_t>(program));
    // A program of a node's own may have uniforms set since the last frame: never the same.
    if (program != defaultProgram_.get() && program != alphaTestProgram_.get())
        print = fold(print, frameSerial_);
    print = fold(
        print, static_cast<std::uint64_t>(blend.src) << 8 | static_cast<std::uint64_t>(blend.dst));
    // The four corners as 8-byte words: vertices of 24 bytes give 12. Position, texture
    // coordinates and colour are all covered this way.
    std::uint64_t words[sizeof(Vertex) * 4 / 8];
    std::memcpy(words, corners, sizeof words);
    for (std::uint64_t word : words)
        print = fold(print, word);
    tracker_.add(print, box);
}

void Renderer::addCommand(std::function<void()> command) {
    // What it draws into the window, if anything, no fingerprint can tell.
    if (queuedTargetDepth_ == 0) {
        if (frameOpen_)
            tracker_.addUnknown();
        else
            tracker_.forgetLastFrame();
    }
    queueCommand(std::move(command));
}

// For the renderer's own commands, whose callers have already told the tracker what it needs to
// know. Work from outside goes through addCommand().
void Renderer::queueCommand(std::function<void()> command) {
    core::RedrawRequest::request();
    Command c;
    c.custom = std::move(command);
    commands_.push_back(std::move(c));
}

// Takes effect at once on quads added from now on, not when commands run. Null is allowed and
// means the default program.
void Renderer::pushProgramOverride(ShaderProgram* program) {
    programOverrides_.push_back(program);
}

void Renderer::popProgramOverride() {
    if (!programOverrides_.empty()) programOverrides_.pop_back();
}

void Renderer::setWindowPicture(const core::Rect& pixels) {
    if (pixels == windowPicture_) return;
    windowPicture_ = pixels;
    // Recorded boxes are in pixels of the old picture and cannot be compared with new ones. A new
    // size also gets a new kept picture at the next beginFrame().
    tracker_.forgetLastFrame();
    core::RedrawRequest::request();
}

// Brings the device fully in line with a frame: framebuffer, viewport, scissor and clip test. The
// kept picture is drawn from 0, 0; the picture's place in the window matters only when drawing
// into the window itself.
void Renderer::bindFrame(const TargetFrame& frame) {
    if (frame.target) {
        device_->bindFramebuffer(frame.target->framebufferId(), 0, 0, frame.width, frame.height);
    } else if (windowFrame_) {
        device_->bindFramebuffer(windowFrame_->framebufferId(), 0, 0, windowFrame_->getWidth(),
                                 windowFrame_->getHeight());
    } else {
        const core::Rect& p = windowPicture_;
        device_->bindFramebuffer(0, static_cast<int>(p.origin.x), static_cast<int>(p.origin.y),
                                 static_cast<int>(p.size.width), static_cast<int>(p.size.height));
    }
    applyScissor(frame);
    device_->setStencil(frame.clips.empty() ? StencilState{} : frame.clips.back());
}

void Renderer::applyScissor(const TargetFrame& frame) {
    PixelBox box;
    if (scissorPixels(frame, box))
        device_->setScissor(true, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    else
        device_->setScissor(false, 0, 0, 0, 0);
}

// Gives the frame's scissor in framebuffer pixels, or false when nothing needs cutting. Scissors
// are kept in the frame's own units, so only a window whose picture was moved or resized needs
// scaling.
bool Renderer::scissorPixels(const TargetFrame& frame, PixelBox& out) const {
    const bool window = !frame.target;
    const bool asOpened = windowPicture_ == core::Rect(core::Vec2(), windowSize_);
    // Drawn into the window itself (no kept picture), the bars around the picture stay out.
    const bool placed = window && !windowFrame_ && !asOpened;
    if (frame.scissors.empty() && !placed) return false;
    const ScissorBox box = frame.scissors.empty() ? ScissorBox{0, 0, frame.width, frame.height}
                                                  : frame.scissors.back();
    if (!window || asOpened) {
        out = {box.x, box.y, box.x + box.width, box.y + box.height};
        return true;
    }
    const double sx = windowPicture_.size.width / windowSize_.width;
    const double sy = windowPicture_.size.height / windowSize_.height;
    const double ox = windowFrame_ ? 0.0 : windowPicture_.origin.x;
    const double oy = windowFrame_ ? 0.0 : windowPicture_.origin.y;
    // Rounded outwards so that no partly covered pixel is lost. At a scale of 1.5, x = 10 with
    // width 101 becomes 15 to 167 (166.5 rounded up).
    out = {static_cast<int>(std::floor(ox + box.x * sx)),
           static_cast<int>(std::floor(oy + box.y * sy)),
           static_cast<int>(std::ceil(ox + (box.x + box.width) * sx)),
           static_cast<int>(std::ceil(oy + (box.y + box.height) * sy))};
    return true;
}

// The target must not be null, as it is used at once. The command holds a reference until it has
// run, and the frame holds one until the pop, so the caller may let go of the target after
// queueing.
void Renderer::pushRenderTarget(RenderTarget* target) {
    core::RefPtr<RenderTarget> held(target);
    // What the window shows of this texture is not what it showed.
    target->getTexture()->markContentChanged();
    // Counts targets as they are queued, while frames_ grows only when the command runs. Recording
    // looks at this count.
    ++queuedTargetDepth_;
    queueCommand([this, held] {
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
    if (queuedTargetDepth_ > 0) --queuedTargetDepth_;
    queueCommand([this] {
        // The window's own frame is never popped, so a pop too many does no more than bind the
        // window again.
        if (frames_.size() > 1) frames_.pop_back();
        bindFrame(frames_.back());
    });
}

void Renderer::clearTarget(unsigned bits, core::Color4F color, int stencil) {
    if (queuedTargetDepth_ == 0 && frameOpen_) tracker_.addUnknown();
    queueCommand([this, bits, color, stencil] {
        // Clearing obeys the write masks, so both are opened first. The scissor is left on, and
        // limits the clear to its box.
        device_->setColorWrites(true);
        StencilState writeAll;
        device_->setStencil(writeAll);
        device_->clear(bits, color, stencil);
        const TargetFrame& frame = frames_.back();
        device_->setStencil(frame.clips.empty() ? StencilState{} : frame.clips.back());
    });
}

void Renderer::beginScissor(const core::Rect& rect) {
    // The tag keeps a scissor apart from a clip with the same bits. Within a render target nothing
    // is pushed, so a begin and its end must be queued at the same target depth.
    if (queuedTargetDepth_ == 0)
        queuedWindowState_.push_back(fold(fold(queuedWindowState_.back(), 'S'), rect));
    queueCommand([this, rect] {
        TargetFrame& frame = frames_.back();
        // Rounded outwards, so 10.2 to 20.7 becomes 10 to 21, and then cut to the enclosing
        // scissor.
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
        // Scissors that do not overlap give an empty box that hides everything; GL refuses a
        // negative size.
        ScissorBox box{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        frame.scissors.push_back(box);
        applyScissor(frame);
    });
}

void Renderer::endScissor() {
    popWindowState();
    queueCommand([this] {
        TargetFrame& frame = frames_.back();
        if (!frame.scissors.empty()) frame.scissors.pop_back();
        bindFrame(frame);
    });
}

// Clip n (0-based) owns stencil bit n; content shows where bit n is set (clear when
// inverted) and every enclosing clip's bit is set.
void Renderer::beginClipMask(float alphaThreshold) {
    if (queuedTargetDepth_ == 0) {
        std::uint32_t threshold = 0;
        std::memcpy(&threshold, &alphaThreshold, sizeof threshold);
        queuedWindowState_.push_back(fold(fold(queuedWindowState_.back(), 'M'), threshold));
    }
    queueCommand([this, alphaThreshold] {
        TargetFrame& frame = frames_.back();
        // Counted even beyond the limit, so that endClip() can tell which clips pushed a test.
        int layer = frame.clipDepth++;
        if (layer >= kMaxClipDepth) return;
        std::uint32_t bit = 1u << layer;
        StencilState mark;
        mark.enabled = true;
        // Every fragment fails the test, and failing writes the bit. The mask is thus marked
        // without drawing colour and without regard to the enclosing clips, which the content's
        // test adds later.
        mark.func = StencilFunc::Never;
        mark.ref = static_cast<int>(bit);
        mark.readMask = bit;
        mark.writeMask = bit;
        mark.replaceOnFail = true;
        device_->setStencil(mark);
        // The write mask above confines the clear to this clip's bit; the marks of the enclosing
        // clips survive.
        device_->clear(kClearStencil, {}, 0);
        device_->setColorWrites(false);
        if (alphaTestProgram_) alphaTestProgram_->setUniform("u_alphaThreshold", alphaThreshold);
    });
    // At a threshold of 1 or more the default program is used, and each fragment of the mask
    // marks, transparent or not. Having any override, even null, also stops addQuad() from
    // dropping fully faded mask quads.
    pushProgramOverride(alphaThreshold < 1.f ? alphaTestProgram_.get() : nullptr);
}

void Renderer::beginClipContent(bool inverted) {
    // The override was for the mask's quads only; the content draws with its own programs.
    popProgramOverride();
    // What the content shows depends on the mask's quads, which are fingerprinted themselves.
    if (queuedTargetDepth_ == 0 && queuedWindowState_.size() > 1)
        queuedWindowState_.back() =
            fold(fold(queuedWindowState_[queuedWindowState_.size() - 2], 'C'), inverted);
    queueCommand([this, inverted] {
        TargetFrame& frame = frames_.back();
        device_->setColorWrites(true);
        int layer = frame.clipDepth - 1;
        if (layer >= kMaxClipDepth) return;
        // For the third clip the layer is 2, the bit 4 and the enclosing bits 3. Content then
        // shows where the low three bits read 7, or 3 when inverted.
        std::uint32_t bit = 1u << layer, enclosing = bit - 1;
        StencilState test;
        test.enabled = true;
        test.func = StencilFunc::Equal;
        test.ref = static_cast<int>((inverted ? 0u : bit) | enclosing);
        test.readMask = bit | enclosing;
        // Content must not alter the marks it is tested against, nor those a nested clip's content
        // will need.
        test.writeMask = 0;
        frame.clips.push_back(test);
        device_->setStencil(test);
    });
}

void Renderer::endClip() {
    popWindowState();
    queueCommand([this] {
        TargetFrame& frame = frames_.back();
        // Compares the depth before lowering it: the ninth clip sees 9, pushed no test and pops
        // none, while the eighth sees 8 and does.
        if (frame.clipDepth-- > kMaxClipDepth) return;
        if (!frame.clips.empty()) frame.clips.pop_back();
        device_->setStencil(frame.clips.empty() ? StencilState{} : frame.clips.back());
    });
}

// --- Custom drawing and read-back ------------------------------------------------------------

void Renderer::drawPoints(const float* xy, std::size_t count) {
    // Drawn at once and not queued, with whatever program and state are bound, so it belongs
    // inside a custom command.
    device_->drawPoints(xy, count);
    ++stats_.drawCalls;
}

std::vector<std::uint8_t> Renderer::readPixels(RenderTarget* target, int x, int y, int width,
                                               int height) {
    // The window is read from its real framebuffer, so the queue is run and the kept picture
    // copied there first.
    if (!target) {
        render();
        present();
    }
    return readBack(target, false, x, y, width, height);
}

std::vector<std::uint8_t> Renderer::readBack(RenderTarget* target, bool keptPicture, int x, int y,
                                             int width, int height) {
    // Reading must see the drawing queued so far. After readPixels() has rendered, this finds the
    // queue empty.
    render();
    if (target) {
        device_->bindFramebuffer(target->framebufferId(), 0, 0, target->getWidth(),
                                 target->getHeight());
    } else if (keptPicture && windowFrame_) {
        device_->bindFramebuffer(windowFrame_->framebufferId(), 0, 0, windowFrame_->getWidth(),
                                 windowFrame_->getHeight());
    } else {
        device_->bindFramebuffer(0, 0, 0, static_cast<int>(windowPicture_.size.width),
                                 static_cast<int>(windowPicture_.size.height));
        // The viewport does not shift what is read, so the picture's place in the window is added
        // by hand.
        x += static_cast<int>(windowPicture_.origin.x);
        y += static_cast<int>(windowPicture_.origin.y);
    }
    std::vector<std::uint8_t> pixels = device_->readPixels(x, y, width, height);
    // Puts back the framebuffer and state that were bound, as this may be called from within a
    // running command.
    bindFrame(frames_.back());
    return pixels;
}

Image Renderer::readImage(RenderTarget* target) {
    int w = target ? target->getWidth() : static_cast<int>(windowPicture_.size.width);
    int h = target ? target->getHeight() : static_cast<int>(windowPicture_.size.height);
    // Taken from the kept picture when there is one, so the window needs no copy first and bars
    // are not included.
    std::vector<std::uint8_t> rows = readBack(target, true, 0, 0, w, h);
    std::vector<std::uint8_t> flipped(rows.size());
    std::size_t stride = static_cast<std::size_t>(w) * 4;
    // GL gives the bottom row first and an Image wants the top one: with h = 3, row 0 is copied
    // from row 2.
    for (int y = 0; y < h; ++y)
        std::copy_n(rows.data() + stride * (h - 1 - y), stride, flipped.data() + stride * y);
    unpremultiplyPixels(flipped.data(), flipped.size() / 4);
    Image image;
    image.initWithRawData(flipped.data(), w, h);
    // The pixels are now straight, so they must be premultiplied again if the image becomes a
    // texture.
    image.setPremultipliedOnUpload(true);
    return image;
}

}  // namespace engine::render

namespace engine::render {

// --- The window's kept picture ---------------------------------------------------------------

void Renderer::popWindowState() {
    // The bottom entry stays, so that back() is valid even after an end without its begin.
    if (queuedTargetDepth_ == 0 && queuedWindowState_.size() > 1) queuedWindowState_.pop_back();
}

void Renderer::keepWindowFrame() {
    const int width = static_cast<int>(windowPicture_.size.width);
    const int height = static_cast<int>(windowPicture_.size.height);
    if (width == keptWidth_ && height == keptHeight_) return;
    // Remembered before creating, so a picture that could not be made is not tried again each
    // frame, only when the size changes.
    keptWidth_ = width;
    keptHeight_ = height;
    // The old picture's memory goes before the new one takes its own.
    windowFrame_.reset();
    windowFrame_ = WindowFrame::create(width, height);
    tracker_.forgetLastFrame();
}

// Clears what is about to be redrawn, and must run once a frame before any of its commands. Pixels
// outside the damage keep the last frame's picture.
void Renderer::startWindowFrame(Damage damage) {
    frameStarted_ = true;
    damage_ = std::move(damage);
    // Without a kept picture the window itself is drawn, and whole: its back buffer is not
    // ours to keep.
    if (!windowFrame_) damage_ = {true, {}};
    changedWindow_ = !damage_.isEmpty();
    const TargetFrame& window = frames_.front();
    bindFrame(window);
    device_->setColorWrites(true);
    device_->setStencil({});
    const unsigned all = kClearColor | kClearDepth | kClearStencil;
    const core::Color4F black{0.f, 0.f, 0.f, 1.f};
    if (damage_.whole) {
        // The whole framebuffer, bars around a letterboxed picture included.
        device_->setScissor(false, 0, 0, 0, 0);
        device_->clear(all, black, 0);
        stats_.redrawnPixels = static_cast<long long>(windowPicture_.size.width) *
                               static_cast<long long>(windowPicture_.size.height);
        if (windowFrame_) windowFrame_->markDrawn();
    } else {
        for (const PixelBox& box : damage_.boxes) {
            // The clear is held to the changed box, just as drawChangedParts() holds the drawing,
            // so both touch the same pixels.
            device_->setScissor(true, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
            device_->clear(all, black, 0);
            stats_.redrawnPixels += box.area();
        }
    }
    applyScissor(window);
}

void Renderer::present() {
    // Without a kept picture the scene was drawn straight into the window, and there is nothing to
    // copy.
    if (!windowFrame_ || !copyProgram_ || !windowFramebufferStale_) return;
    windowFramebufferStale_ = false;
    const core::Rect& picture = windowPicture_;
    const int width = windowFrame_->getWidth(), height = windowFrame_->getHeight();
    device_->bindFramebuffer(0, static_cast<int>(picture.origin.x),
                             static_cast<int>(picture.origin.y), width, height);
    // A scissor, clip or colour mask left over from the scene would cut into the copy.
    device_->setScissor(false, 0, 0, 0, 0);
    device_->setStencil({});
    device_->setColorWrites(true);
    // The bars around a picture placed in a resized window.
    if (picture != core::Rect(core::Vec2(), windowSize_))
        device_->clear(kClearColor, {0.f, 0.f, 0.f, 1.f}, 0);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // The kept picture's rows are bottom first, as the window's are.
    const Vertex corners[4] = {{0.f, 0.f, 0.f, 0.f, 0.f, 255, 255, 255, 255},
                               {w, 0.f, 0.f, 1.f, 0.f, 255, 255, 255, 255},
                               {0.f, h, 0.f, 0.f, 1.f, 255, 255, 255, 255},
                               {w, h, 0.f, 1.f, 1.f, 255, 255, 255, 255}};
    device_->uploadQuadVertices(corners, 4);
    // The copy has overwritten the quad vertices on the device; clearing the serial makes
    // execute() upload its own again.
    uploadedSerial_ = 0;
    device_->useProgram(copyProgram_->gpuId());
    device_->setUniformMatrix(copyProgram_->getMvpLocation(), flatProjection(w, h));
    copyProgram_->setProjectionSerial(0);
    device_->bindTexture(windowFrame_->getTexture()->gpuId());
    // The copy replaces the window's pixels. Blending would mix them with what the back buffer
    // held.
    device_->setBlend(BlendFunc::disabled());
    // Not the scene's drawing: the figures count only that.
    device_->drawQuads(0, 1);
    // Later commands expect the current frame bound, not the window's framebuffer.
    bindFrame(frames_.back());
}

}  // namespace engine::render
