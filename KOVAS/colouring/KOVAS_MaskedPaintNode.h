// The colouring canvas: the theme's outline picture drawn over a window-sized drawing texture
// into which an inner paint node stamps the strokes, through a stencil made of the mask of the
// picture region the stroke began in (the "magic" border), with a free and a bucket modality.
// It also keeps the drawing in "DrawingTexture.png" while the app is in the background.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "KOVAS/colouring/KOVAS_FloodFill.h"
#include "KOVAS/colouring/KOVAS_PaintHistory.h"
#include "KOVAS/colouring/KOVAS_PaintNode.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/render/Image.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace kovas {

enum enPaintModality : int {
    // Strokes stay inside the picture region the touch began in.
    PaintModalityBorder = 0,
    // A touch fills the touched region with the brush colour.
    PaintModalityBucket = 1,
    // Strokes go everywhere.
    PaintModalityFree = 2,
};

class KOVAS_MaskedPaintNode : public engine::scene::Node {
  public:
    using Touch = engine::input::Touch;
    using Vec2 = engine::core::Vec2;

    static constexpr int kPictureTag = 100;
    static constexpr float kStencilAlphaThreshold = 0.05f;
    // The outer background of the picture: found from this pixel and always region 1.
    static constexpr int kOuterRegion = 1;
    static constexpr const char* kDrawingFile = "DrawingTexture.png";

    // Whether the graphics can clip the strokes: 8 stencil bits in the window's framebuffer and
    // packed depth-stencil buffers. False without a renderer.
    static bool detectStencilSupport();
    // For tests: makes the renderer report no stencil support (and clip nothing) until undone.
    static void forceStencilUnsupported(bool forced);

    // `stencilSupported`: the drawing texture gets a stencil buffer and the picture's outer
    // background its own region.
    static KOVAS_MaskedPaintNode* create(bool stencilSupported);
    ~KOVAS_MaskedPaintNode() override;

    virtual bool getDisableDispatcher() const { return DisableDispatcher; }
    virtual void setDisableDispatcher(bool disable) { DisableDispatcher = disable; }
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    // Shows the outline picture and prepares its regions. A picture that cannot be loaded
    // leaves a surface without picture and without regions (painting still works freely).
    void setImageToPaint(const char* file);
    void setImagePosition(const Vec2& position);
    const Vec2& getImagePosition() const { return imagePosition; }
    // Call before choosing brush sizes: it is also the brush scale.
    void setImageScale(float scale);

    void setPaintModality(enPaintModality modality);
    enPaintModality getPaintModality() const { return PaintModality; }

    void setBrushPredefinedType(KOVAS_Brush_Type type);
    bool setBrushTexture(const char* file);
    void setBrushDimension(float dimension);
    void setBrushColor(engine::core::Color4B color);
    engine::core::Color4B getBrushColor() const;
    void setBrushRubber(bool on);
    void setBrushModality(KOVAS_Brush_Modality modality);
    void setEnablePaint(bool enable);
    void setEnable3DTouch(bool enable);

    // Empties the drawing, as one step that undo takes back; the picture, the stencil and the
    // regions stay.
    void clearPaint();
    // Every touch the surface takes is one step of the history once its stamps are drawn:
    // a stroke, a tap, a bucket fill. Undo and redo act at once; false when there is none.
    bool undo();
    bool redo();
    bool canUndo() const { return history && history->undoCount() > 0; }
    bool canRedo() const { return history && history->redoCount() > 0; }
    // Records what is drawn but not yet a step (a stroke still under the finger included).
    void recordStep();
    KOVAS_PaintHistory* getHistory() const { return history.get(); }
    // Counts every change of the drawing: a step, an undo or redo, a drawing started from.
    int getRevision() const { return revision; }
    // The drawing as it is now (a stroke under the finger included), rows bottom first.
    std::vector<std::uint8_t> currentDrawing();
    // Replaces the drawing with `rgba` (rows bottom first, the drawing's size) and starts the
    // history from it; false, and nothing changes, for another size.
    bool startFrom(const std::vector<std::uint8_t>& rgba);
    // Writes the drawing to "DrawingTexture.png" in the writable folder and empties it, for the
    // app going to the background. When the file cannot be written the drawing stays.
    void saveRenderTexture();
    // Draws back, on the next frame, the file the last saveRenderTexture wrote, and removes it;
    // nothing when that save failed. A file gone or damaged meanwhile gives the drawing as of
    // its last step.
    void loadRenderTexture();
    void actionLoadRenderTexture();
    // Replaces the drawing with `image`, its lower-left corner at the drawing's origin.
    void renderScreenshot(const engine::render::Image& image);

    engine::scene::RenderTexture* getRenderTexture() const { return drawingTexture.get(); }
    // World point to the picture's own space.
    Vec2 convertPointInRenderTexture(const Vec2& world) const;
    // A sprite of the file becomes the clipping stencil.
    void setWholeAreaMask(const char* file);
    // Claims the outer background again; the result is not kept.
    void boardTextureComputation();

    bool isStencilSupported() const { return stencilSupported; }
    KOVAS_PaintNode* getPaintNode() const { return paintNode; }
    KOVAS_FloodFill* getFloodFill() const { return floodFill.get(); }
    engine::scene::Sprite* getPictureSprite() const { return pictureSprite; }
    engine::scene::ClippingNode* getClipper() const { return clipper.get(); }

    void onEnter() override;
    void update(float dt) override;
    void draw(engine::render::Renderer& renderer, const engine::core::Mat4& transform,
              std::uint32_t flags) override;

  protected:
    explicit KOVAS_MaskedPaintNode(bool stencilSupported);
    bool init() override;

  private:
    engine::scene::Sprite* regionAt(const Vec2& world, engine::core::Color4B inside,
                                    engine::core::Color4B outside);
    std::string drawingPath() const;
    std::vector<std::uint8_t> readDrawing() const;
    // The touch's stamps are drawn in this frame; the step is recorded in the next.
    void stepEnded();

    engine::core::RefPtr<engine::input::EventListenerTouchOneByOne> touchListener;
    bool stencilSupported;
    std::unique_ptr<KOVAS_FloodFill> floodFill;
    KOVAS_PaintNode* paintNode = nullptr;
    engine::core::RefPtr<engine::scene::ClippingNode> clipper;
    engine::core::RefPtr<engine::scene::Sprite> wholeAreaMask;
    engine::core::RefPtr<engine::scene::RenderTexture> drawingTexture;
    engine::scene::Sprite* pictureSprite = nullptr;
    enPaintModality PaintModality = PaintModalityBorder;
    std::unique_ptr<engine::render::Image> pictureImage;
    engine::core::RefPtr<engine::scene::Sprite> bucketSprite;
    Vec2 imagePosition;
    engine::scene::Node* emptyStencil = nullptr;
    bool DisableDispatcher = false;
    std::unique_ptr<KOVAS_PaintHistory> history;
    bool stepPending = false;
    bool stepDrawn = false;
    // The last saveRenderTexture wrote the file and emptied the drawing; the load is owed.
    bool savedAway = false;
    int revision = 0;
};

}  // namespace kovas
