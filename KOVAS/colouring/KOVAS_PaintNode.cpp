// The stamping brush: touches become segments, segments become evenly spaced points, and one
// custom command a frame draws all of them as GL point sprites of the brush picture.
#include "KOVAS/colouring/KOVAS_PaintNode.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "KOVAS/touch/KOVAS_OwnTouchListener.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace kovas {

using engine::render::BlendFactor;
using engine::render::BlendFunc;
using engine::scene::Director;

namespace {

constexpr std::size_t kInitialPoints = 64;

// The stamps go to GL straight from the point list.
static_assert(sizeof(engine::core::Vec2) == 2 * sizeof(float));

// The point sprite's own coordinate turns about the stamp's centre, so one brush picture
// gives every angle.
constexpr const char* kStampVertex = R"(
attribute vec4 a_position;
uniform mat4 u_MVP;
uniform float u_pointSize;
uniform vec4 u_fragmentColor;
varying vec4 v_fragmentColor;
void main() {
    gl_Position = u_MVP * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_fragmentColor;
}
)";

// The rubber takes the brush picture's shape but not its softness: wherever the brush reaches
// at all it wipes the colour out whole. Rubbing in proportion to the brush's alpha left a ring
// of the old colour along the stroke, where the soft edge of a painted stroke outlives the soft
// edge of the rubber's; the short ramp only keeps the rubbed edge from looking jagged.
constexpr const char* kStampFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform mat4 u_rotation;
uniform float u_rubber;
varying vec4 v_fragmentColor;
void main() {
    vec2 at = (u_rotation * vec4(gl_PointCoord - vec2(0.5), 0.0, 1.0)).xy + vec2(0.5);
    vec4 brush = texture2D(u_texture, at);
    vec4 paint = v_fragmentColor * brush;
    gl_FragColor = mix(paint, vec4(smoothstep(0.0, 0.02, brush.a)), u_rubber);
}
)";

struct BrushRow {
    const char* picture;
    int pixelStep;
    bool randomRotation;
};

constexpr BrushRow kBrushes[] = {
    {"Brush_1.png", 4, false},
    {"Brush_2.png", 12, true},
    {"Brush_3.png", 4, false},
};

// Without a brush picture the stamps are plain squares of the colour, as tall as a typical
// brush picture, so the page still paints.
constexpr float kMissingBrushPixels = 64.f;

constexpr BlendFunc kRubberBlend{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha};

}  // namespace

KOVAS_PaintNode::KOVAS_PaintNode() {
    touchListener = createOwnTouchListener(this);
}

KOVAS_PaintNode::~KOVAS_PaintNode() {
    releaseOwnTouchListener(touchListener.get());
}

KOVAS_PaintNode* KOVAS_PaintNode::create() {
    auto* node = new KOVAS_PaintNode();
    return engine::core::autoreleasedOrNull(node, node->init());
}

bool KOVAS_PaintNode::init() {
    if (!Node::init()) return false;
    points.reserve(kInitialPoints);
    // A missing brush picture (logged by the texture cache) leaves the node without one.
    setBrushTexture(kBrushes[0].picture);
    pointSize = BrushScale * kDefaultDimension;
    uniformsDirty = true;
    loadShaderVertex();
    return true;
}

void KOVAS_PaintNode::loadShaderVertex() {
    program = engine::render::ShaderProgram::createWithSource(kStampVertex, kStampFragment);
    if (!program) return;
    pointSizeLocation = program->getUniformLocation("u_pointSize");
    colorLocation = program->getUniformLocation("u_fragmentColor");
    rotationLocation = program->getUniformLocation("u_rotation");
    rubberLocation = program->getUniformLocation("u_rubber");
    uniformsDirty = true;
}

void KOVAS_PaintNode::onEnter() {
    Node::onEnter();
    if (DisableDispatcher || touchListener->isRegistered()) return;
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        touchListener.get(), this);
    touchListener->setSwallowTouches(NotPassThrough);
}

void KOVAS_PaintNode::update(float) {}

// --- Brush --------------------------------------------------------------------------------

void KOVAS_PaintNode::setBrushPredefinedType(KOVAS_Brush_Type type) {
    if (type < KOVAS_Brush_Type_1 || type > KOVAS_Brush_Type_3) return;
    const BrushRow& row = kBrushes[type];
    setBrushTexture(row.picture);
    PixelStep = row.pixelStep;
    randomRotation = row.randomRotation;
    pointSize = BrushScale * kDefaultDimension;
    uniformsDirty = true;
}

bool KOVAS_PaintNode::setBrushTexture(const char* file) {
    if (!file) return false;
    engine::render::Texture2D* texture = engine::render::TextureCache::getInstance().addImage(file);
    if (!texture) return false;
    setTexture(texture);
    return true;
}

void KOVAS_PaintNode::setTexture(engine::render::Texture2D* texture) {
    if (texture == brushTexture.get()) return;
    brushTexture = texture;
    blendFunc = BlendFunc::premultiplied();
    // The stamp size follows the picture's height.
    uniformsDirty = true;
}

void KOVAS_PaintNode::setBrushDimension(float dimension) {
    pointSize = BrushScale * dimension;
    uniformsDirty = true;
}

void KOVAS_PaintNode::setBrushColor(engine::core::Color4B color) {
    brushColor = color;
    brushColorF = engine::core::Color4F::from(color);
    uniformsDirty = true;
}

void KOVAS_PaintNode::setBrushRubber(bool on) {
    blendFunc = on ? kRubberBlend : BlendFunc::premultiplied();
    uniformsDirty = true;
}

bool KOVAS_PaintNode::isBrushRubber() const {
    return blendFunc == kRubberBlend;
}

// --- Strokes ------------------------------------------------------------------------------

engine::core::Vec2 KOVAS_PaintNode::convert(const Vec2& world) const {
    return convertToNodeSpace(world);
}

bool KOVAS_PaintNode::onTouchBegan(Touch* touch) {
    int id = touch->getID();
    if (id < 0 || id > kMaxTouchId || !EnablePaint) return false;
    Vec2 at = convert(touch->getLocation());
    lastTouchPoints[id] = at;
    if (BrushModality == KOVAS_Brush_Modality_Single) {
        createLine(at, at);
        return false;
    }
    strokeOpen[id] = true;
    return true;
}

void KOVAS_PaintNode::onTouchMoved(Touch* touch) {
    int id = touch->getID();
    // One segment a frame: a move before the last segment was stamped waits, and the next
    // accepted move covers its stretch because lastTouchPoints has not moved on.
    if (!EnablePaint || !drawnSinceSegment || id < 0 || id > kMaxTouchId || !strokeOpen[id]) return;
    drawnSinceSegment = false;
    currentPoint = convert(touch->getLocation());
    createLine(lastTouchPoints[id], currentPoint);
    lastTouchPoints[id] = currentPoint;
}

void KOVAS_PaintNode::onTouchEnded(Touch* touch) {
    int id = touch->getID();
    if (id < 0 || id > kMaxTouchId || !strokeOpen[id]) return;
    strokeOpen[id] = false;
    // The stretch since the last stamped move, moves that waited for a frame included, and the
    // lifting point itself; a tap that never moved leaves its one stamp.
    currentPoint = convert(touch->getLocation());
    if (currentPoint != lastTouchPoints[id]) createLine(lastTouchPoints[id], currentPoint);
    addPoint(currentPoint);
}

void KOVAS_PaintNode::onTouchCancelled(Touch* touch) {
    int id = touch->getID();
    if (id >= 0 && id <= kMaxTouchId) strokeOpen[id] = false;
    points.clear();
}

void KOVAS_PaintNode::addPoint(const Vec2& point) {
    if (points.size() == points.capacity())
        points.reserve(points.capacity() + points.capacity() / 2 + 1);
    points.push_back(point);
}

void KOVAS_PaintNode::createLine(const Vec2& from, const Vec2& to) {
    // Added to what this frame holds already: a move and the lift, or two fingers, can come
    // in one frame, and the stamping pass draws them all.
    float dx = to.x - from.x, dy = to.y - from.y;
    float length = std::floor(std::sqrt(dx * dx + dy * dy));
    int steps = 1;
    if (BrushModality == KOVAS_Brush_Modality_Line) {
        float n = PixelStep > 0 ? length / static_cast<float>(PixelStep) : 1.f;
        steps = n <= 1.f ? 1 : static_cast<int>(n);
    } else if (BrushModality == KOVAS_Brush_Modality_Spaced) {
        accumulatedLength += length;
        if (accumulatedLength < 2.f * stampPixelSize) return;
        accumulatedLength = 0.f;
    }
    for (int i = 0; i < steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        addPoint({from.x + dx * t, from.y + dy * t});
    }
}

// --- Stamping -----------------------------------------------------------------------------

void KOVAS_PaintNode::rotateBrushTexture(float degrees) {
    if (!program) return;
    float radians = -degrees * std::numbers::pi_v<float> / 180.f;
    engine::core::Mat4 rotation;
    float c = std::cos(radians), s = std::sin(radians);
    rotation.m[0] = c;
    rotation.m[1] = s;
    rotation.m[4] = -s;
    rotation.m[5] = c;
    program->setUniform(rotationLocation, rotation);
}

void KOVAS_PaintNode::draw(engine::render::Renderer& renderer, const engine::core::Mat4& transform,
                           std::uint32_t) {
    engine::core::RefPtr<KOVAS_PaintNode> self = this;
    renderer.addCommand([self, transform] { self->onDraw(transform); });
}

void KOVAS_PaintNode::onDraw(const engine::core::Mat4& modelView) {
    engine::render::Renderer* renderer = Director::getInstance().getRenderer();
    if (program && renderer) {
        program->setBuiltinUniforms(renderer->getCurrentProjection() * modelView);
        if (uniformsDirty) {
            float pictureHeight = brushTexture ? static_cast<float>(brushTexture->getPixelsHigh())
                                               : kMissingBrushPixels;
            stampPixelSize = pointSize / 100.f * pictureHeight;
            const auto& caps = renderer->getCaps();
            float sent = std::fmax(caps.minPointSize, std::fmin(stampPixelSize, caps.maxPointSize));
            program->setUniform(pointSizeLocation, sent);
            program->setUniform(colorLocation, brushColorF);
            program->setUniform(rubberLocation, isBrushRubber() ? 1.f : 0.f);
            uniformsDirty = false;
        }
        // All the stamps of one pass share the angle.
        float angle = randomRotation ? static_cast<float>(std::rand()) / 2147483648.f * 360.f : 0.f;
        rotateBrushTexture(angle);
        auto& device = renderer->getDevice();
        device.setBlend(blendFunc);
        device.bindTexture(brushTexture ? brushTexture->gpuId()
                                        : renderer->getWhiteTexture()->gpuId());
        if (!points.empty())
            device.drawPoints(reinterpret_cast<const float*>(points.data()), points.size());
        renderer->countDrawCall();
    }
    points.clear();
    drawnSinceSegment = true;
}

}  // namespace kovas
