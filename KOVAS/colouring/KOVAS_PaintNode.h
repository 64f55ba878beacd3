// Turns finger strokes into brush stamps: each stroke segment becomes a row of points, and every
// frame the points gathered since the last frame are drawn in one call as point sprites of the
// brush picture, coloured, sized, optionally turned, painting or rubbing out. It keeps nothing:
// the stamps land in whatever render target is active when it draws. Main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace kovas {

enum KOVAS_Brush_Type : int {
    KOVAS_Brush_Type_1 = 0,
    KOVAS_Brush_Type_2 = 1,
    KOVAS_Brush_Type_3 = 2,
};

enum KOVAS_Brush_Modality : int {
    // Evenly spaced stamps, one about every PixelStep units.
    KOVAS_Brush_Modality_Line = 0,
    // One stamp each time the finger has travelled twice the stamp size.
    KOVAS_Brush_Modality_Spaced = 1,
    // One stamp where the touch begins; the touch is not kept.
    KOVAS_Brush_Modality_Single = 2,
};

class KOVAS_PaintNode : public engine::scene::Node {
  public:
    using Touch = engine::input::Touch;
    using Vec2 = engine::core::Vec2;

    // Touch ids above this one are refused.
    static constexpr int kMaxTouchId = 9;
    static constexpr float kDefaultDimension = 50.f;

    static KOVAS_PaintNode* create();
    ~KOVAS_PaintNode() override;

    virtual KOVAS_Brush_Modality getBrushModality() const { return BrushModality; }
    virtual void setBrushModality(KOVAS_Brush_Modality modality) { BrushModality = modality; }
    virtual bool getDisableDispatcher() const { return DisableDispatcher; }
    virtual void setDisableDispatcher(bool disable) { DisableDispatcher = disable; }
    virtual bool getEnablePaint() const { return EnablePaint; }
    virtual void setEnablePaint(bool enable) { EnablePaint = enable; }
    virtual float getBrushScale() const { return BrushScale; }
    // Applies to brush sizes given afterwards, not to the current one.
    virtual void setBrushScale(float scale) { BrushScale = scale; }
    virtual bool getNotPassThrough() const { return NotPassThrough; }
    virtual void setNotPassThrough(bool notPassThrough) { NotPassThrough = notPassThrough; }
    virtual int getPixelStep() const { return PixelStep; }
    virtual void setPixelStep(int step) { PixelStep = step; }
    virtual bool getEnable3DTouch() const { return Enable3DTouch; }
    virtual void setEnable3DTouch(bool enable) { Enable3DTouch = enable; }

    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    // Picture, spacing and rotation of one of the three brushes, at the default size. Other
    // values change nothing.
    void setBrushPredefinedType(KOVAS_Brush_Type type);
    // False, and nothing changes, when the picture cannot be loaded. A new picture brings back
    // normal painting.
    bool setBrushTexture(const char* file);
    void setTexture(engine::render::Texture2D* texture);
    engine::render::Texture2D* getTexture() const { return brushTexture.get(); }
    // Percent of the brush picture's height, times the brush scale.
    void setBrushDimension(float dimension);
    void setBrushColor(engine::core::Color4B color);
    engine::core::Color4B getBrushColor() const { return brushColor; }
    // Rubbing out wipes the colour away wholly wherever the brush picture reaches.
    void setBrushRubber(bool on);
    bool isBrushRubber() const;

    // Adds the stamps of one segment to those waiting for the next frame; `to` itself is left
    // for the next segment.
    void createLine(const Vec2& from, const Vec2& to);
    Vec2 convert(const Vec2& world) const;
    void rotateBrushTexture(float degrees);
    void loadShaderVertex();
    // The stamping pass; run by the renderer inside the frame's command list.
    void onDraw(const engine::core::Mat4& modelView);

    // What the next stamping pass will draw, in the node's space.
    const std::vector<Vec2>& getPendingPoints() const { return points; }
    // Edge of one stamp in target pixels, as of the last stamping pass.
    float getStampPixelSize() const { return stampPixelSize; }
    float getPointSize() const { return pointSize; }
    bool getRandomRotation() const { return randomRotation; }
    engine::render::BlendFunc getBlendFunc() const { return blendFunc; }

    void onEnter() override;
    void draw(engine::render::Renderer& renderer, const engine::core::Mat4& transform,
              std::uint32_t flags) override;
    void update(float dt) override;

  protected:
    KOVAS_PaintNode();
    bool init() override;

  private:
    void addPoint(const Vec2& point);

    engine::core::RefPtr<engine::input::EventListenerTouchOneByOne> touchListener;
    engine::core::RefPtr<engine::render::Texture2D> brushTexture;
    engine::core::RefPtr<engine::render::ShaderProgram> program;
    int pointSizeLocation = -1, colorLocation = -1, rotationLocation = -1, rubberLocation = -1;
    // Reused from frame to frame; grows by half when full and never shrinks.
    std::vector<Vec2> points;
    float pointSize = 0.f;
    float stampPixelSize = 0.f;
    engine::core::Color4B brushColor{0, 0, 0, 0};
    engine::core::Color4F brushColorF{1.f, 0.f, 0.f, 1.f};
    bool uniformsDirty = true;
    Vec2 currentPoint;
    // Touches this node began and has not seen end, by id.
    std::array<bool, kMaxTouchId + 1> strokeOpen{};
    std::array<Vec2, kMaxTouchId + 1> lastTouchPoints{};
    bool drawnSinceSegment = false;
    bool randomRotation = false;
    engine::render::BlendFunc blendFunc = engine::render::BlendFunc::premultiplied();
    float accumulatedLength = 0.f;

    KOVAS_Brush_Modality BrushModality = KOVAS_Brush_Modality_Line;
    bool DisableDispatcher = false;
    bool EnablePaint = true;
    float BrushScale = 1.f;
    bool NotPassThrough = true;
    int PixelStep = 4;
    bool Enable3DTouch = true;
};

}  // namespace kovas
