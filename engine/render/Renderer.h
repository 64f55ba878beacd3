// The draw queue that nodes fill during a visit, and its execution. Textured quads are
// transformed on the CPU and batched: consecutive quads with the same texture, blend and
// program become one draw call. Custom commands (functions) run in order between them, and
// so do render-target, scissor and clipping commands. render() executes everything queued so
// far at any moment, inside a frame or outside one ("draw immediately"); commands queued
// while it runs wait for the next render().
//
// The window's picture is kept between frames (WindowFrame): a frame compares what it queued
// for the window with what the last frame drew (DamageTracker) and draws again, through the
// scissor, only the boxes that changed, then copies the kept picture to the window. A frame's
// GPU work is in proportion to the area that changed, plus one copy of the window.
//
// Projection: the window uses a perspective camera placed so that z = 0 maps 1:1 to points
// (origin bottom-left), which lets 3D-turned nodes (flips, the orbit camera) look right while
// flat nodes land on exact pixels; Projection::Ortho2D is the flat alternative. Render
// targets always use a flat projection of their own size. Depth testing stays off.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/DamageTracker.h"
#include "engine/render/Device.h"
#include "engine/render/Vertex.h"

namespace engine::render {

class Image;
class RenderTarget;
class ShaderProgram;
class Texture2D;
class WindowFrame;

class Renderer {
  public:
    enum class Projection { Perspective3D, Ortho2D };
    struct Stats {
        unsigned drawCalls = 0;
        unsigned quads = 0;
        // Pixels of the window drawn again (the whole picture when it was drawn whole).
        long long redrawnPixels = 0;
    };

    // The GL ES 2 renderer for the context current on this thread; it becomes the current
    // device's owner (Device::current()) until destroyed.
    static std::unique_ptr<Renderer> create(const core::Size& windowSize);
    Renderer(std::unique_ptr<Device> device, const core::Size& windowSize);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    Device& getDevice() { return *device_; }
    const DeviceCaps& getCaps() const { return device_->caps(); }
    bool isStencilSupported() const { return device_->caps().stencilSupported; }
    const core::Size& getWindowSize() const { return windowSize_; }
    // Where the window's points go in its framebuffer, in pixels from the bottom left: a
    // window resized away from the game's shape shows the picture scaled and centred, with
    // bars around it. By default the points are the pixels.
    void setWindowPicture(const core::Rect& pixels);
    const core::Rect& getWindowPicture() const { return windowPicture_; }

    void setProjection(Projection projection);
    Projection getProjection() const { return projection_; }

    // --- Frame -----------------------------------------------------------------------------
    // Starts recording what the frame draws into the window; resets the stats.
    void beginFrame();
    void render();
    // Executes what is left of the frame: clears and draws again the boxes of the window that
    // changed, and keeps the stats.
    void endFrame();
    // Whether the last frame changed what the window shows: only then is there a new picture
    // to present.
    bool didChangeWindow() const { return changedWindow_; }
    // Copies the kept picture to the window's framebuffer, when it changed since the last
    // copy: the platform calls it right before the window swaps. Headless runs that never swap
    // never pay for it.
    void present();
    // What the last frame drew again.
    const Damage& getLastDamage() const { return damage_; }
    // The next frame draws the whole window, changed or not (a new page).
    void redrawWholeWindow() { tracker_.forgetLastFrame(); }

    // --- Queueing (during a visit, or whenever something must be drawn) ----------------------
    // `modelView` takes the quad from its node's space to the target's points.
    void addQuad(Texture2D* texture, BlendFunc blend, ShaderProgram* program, const LocalQuad& quad,
                 const core::Mat4& modelView, core::Color4B color);
    void addCommand(std::function<void()> command);
    // Quads queued meanwhile use this program instead of their own (the clipping node's
    // alpha test); nests.
    void pushProgramOverride(ShaderProgram* program);
    void popProgramOverride();
    // Everything queued between push and pop draws into the target; pop restores the
    // enclosing target (or the window).
    void pushRenderTarget(RenderTarget* target);
    void popRenderTarget();
    // Clears the target that is current when the command runs.
    void clearTarget(unsigned bits, core::Color4F color, int stencil = 0);
    // In points of the current target; nested rectangles intersect.
    void beginScissor(const core::Rect& rect);
    void endScissor();
    // Stencil clipping in three steps: what is drawn after beginClipMask marks the stencil
    // (colour writes off), what follows beginClipContent shows only inside the marks (outside
    // them when inverted), endClip restores the enclosing clip. Up to 8 nested clips.
    void beginClipMask(float alphaThreshold);
    void beginClipContent(bool inverted);
    void endClip();

    // --- For custom commands, while they run ------------------------------------------------
    const core::Mat4& getCurrentProjection() const { return frames_.back().projection; }
    // Points, with only the position attribute; one draw call.
    void drawPoints(const float* xy, std::size_t count);
    // For raw GL draws, so the figures stay true.
    void countDrawCall() { ++stats_.drawCalls; }
    // After raw GL: forget the cached GL state.
    void invalidateStateCache() { device_->invalidateStateCache(); }

    // --- Read-back ------------------------------------------------------------------------
    // Runs render(), then reads the target (null: the window's framebuffer, presented first, in
    // its pixels from the picture's corner); RGBA, rows bottom first.
    std::vector<std::uint8_t> readPixels(RenderTarget* target, int x, int y, int width, int height);
    // The whole target (null: the window's picture, at its pixel size, as the window shows it
    // even after a swap) as a picture: top row first, straight alpha.
    Image readImage(RenderTarget* target = nullptr);

    // --- Figures --------------------------------------------------------------------------
    // Since the last beginFrame() or resetStats().
    const Stats& getStats() const { return stats_; }
    const Stats& getLastFrameStats() const { return lastFrameStats_; }
    void resetStats() { stats_ = {}; }

    // Shared resources: a 1x1 white texture (solid colours), the sprite program and the
    // alpha-test program ("u_alphaThreshold": fragments at or below it are discarded).
    Texture2D* getWhiteTexture() const { return whiteTexture_.get(); }
    ShaderProgram* getDefaultProgram() const { return defaultProgram_.get(); }
    ShaderProgram* getAlphaTestProgram() const { return alphaTestProgram_.get(); }

  private:
    struct Command {
        core::RefPtr<ShaderProgram> program;  // null: a custom command
        core::RefPtr<Texture2D> texture;
        BlendFunc blend;
        std::size_t firstQuad = 0;
        std::size_t quadCount = 0;
        std::function<void()> custom;
        // Queued for the window while a frame was recorded: the tracker knows its quads.
        bool inWindow = false;
    };
    struct ScissorBox {
        int x, y, width, height;
    };
    // What execution knows about the target being drawn into.
    struct TargetFrame {
        core::RefPtr<RenderTarget> target;  // null: the window
        int width = 0, height = 0;
        core::Mat4 projection;
        unsigned projectionSerial = 0;
        std::vector<ScissorBox> scissors;
        std::vector<StencilState> clips;
        int clipDepth = 0;
    };

    TargetFrame windowFrame();
    void bindFrame(const TargetFrame& frame);
    // The frame's innermost scissor box, or on the window the picture's rectangle when bars
    // surround it, so clears leave the bars alone.
    void applyScissor(const TargetFrame& frame);
    // That box in the pixels of the bound framebuffer; false when nothing limits drawing.
    bool scissorPixels(const TargetFrame& frame, PixelBox& box) const;
    // From the window's kept picture rather than its framebuffer when asked and there is one.
    std::vector<std::uint8_t> readBack(RenderTarget* target, bool keptPicture, int x, int y,
                                       int width, int height);
    void execute(const Command& command, const std::vector<Vertex>& vertices,
                 const std::vector<PixelBox>& boxes, unsigned serial);
    // A batch drawn into the window: only its quads that reach a changed box, each box through
    // the scissor.
    void drawChangedParts(const Command& command, const std::vector<PixelBox>& boxes);
    // The renderer's own target, scissor and clip commands, which the window's redraw knows.
    void queueCommand(std::function<void()> command);
    // The end of a scissor or a clip queued for the window.
    void popWindowState();

    // --- The window's kept picture ----------------------------------------------------------
    // The window's quad as the tracker sees it, from its corners in points.
    void recordWindowQuad(Texture2D* texture, BlendFunc blend, ShaderProgram* program,
                          const Vertex* corners);
    // The frame's changed boxes, cleared; called before the first of its commands runs.
    void startWindowFrame(Damage damage);
    // A kept picture of the window picture's size (none when it cannot be made, and that size
    // is not tried again).
    void keepWindowFrame();

    std::unique_ptr<Device> device_;
    core::Size windowSize_;
    core::Rect windowPicture_;
    Projection projection_ = Projection::Perspective3D;
    unsigned nextProjectionSerial_ = 1;
    unsigned uploadedSerial_ = 0;
    unsigned nextRenderSerial_ = 1;

    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<ShaderProgram*> programOverrides_;
    std::vector<TargetFrame> frames_;

    // While a frame is recorded (between beginFrame and endFrame), and once its window part
    // has started to run.
    bool frameOpen_ = false;
    bool frameStarted_ = false;
    bool changedWindow_ = false;
    bool windowFramebufferStale_ = false;
    Damage damage_;
    DamageTracker tracker_;
    // The quads' boxes in the window's pixels, by quad index (empty for other targets).
    std::vector<PixelBox> quadBoxes_;
    // What queueing knows: how deep in render targets it is, and a fingerprint of the window's
    // clips and scissors at this point.
    int queuedTargetDepth_ = 0;
    std::vector<std::uint64_t> queuedWindowState_{0};
    std::uint64_t frameSerial_ = 0;
    std::unique_ptr<WindowFrame> windowFrame_;
    int keptWidth_ = 0, keptHeight_ = 0;

    Stats stats_, lastFrameStats_;
    core::RefPtr<Texture2D> whiteTexture_;
    core::RefPtr<ShaderProgram> defaultProgram_;
    core::RefPtr<ShaderProgram> alphaTestProgram_;
    core::RefPtr<ShaderProgram> copyProgram_;
};

}  // namespace engine::render
