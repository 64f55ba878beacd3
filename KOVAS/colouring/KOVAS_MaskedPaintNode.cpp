// The colouring canvas: picture and regions, the modalities, the frame's composition into the
// drawing texture through the region stencil, and keeping the drawing across the background.
#include "KOVAS/colouring/KOVAS_MaskedPaintNode.h"

#include <filesystem>
#include <utility>

#include "KOVAS/touch/KOVAS_OwnTouchListener.h"
#include "engine/actions/CallFunc.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"

namespace kovas {

using engine::core::Color4B;
using engine::render::TextureCache;
using engine::scene::Director;
using engine::scene::Sprite;

namespace {

constexpr Color4B kOpaque{0, 0, 0, 255};
constexpr Color4B kClear{0, 0, 0, 0};
// The outer background is found from this pixel of the picture's bottom row.
constexpr engine::core::Vec2 kOuterSeed{1.f, 1.f};

}  // namespace

bool KOVAS_MaskedPaintNode::detectStencilSupport() {
    engine::render::Renderer* renderer = Director::getInstance().getRenderer();
    return renderer && renderer->isStencilSupported();
}

void KOVAS_MaskedPaintNode::forceStencilUnsupported(bool forced) {
    if (engine::render::Renderer* renderer = Director::getInstance().getRenderer())
        renderer->getDevice().forceStencilUnsupported(forced);
}

KOVAS_MaskedPaintNode::KOVAS_MaskedPaintNode(bool stencil) : stencilSupported(stencil) {
    touchListener = createOwnTouchListener(this);
}

KOVAS_MaskedPaintNode::~KOVAS_MaskedPaintNode() {
    releaseOwnTouchListener(touchListener.get());
}

KOVAS_MaskedPaintNode* KOVAS_MaskedPaintNode::create(bool stencilSupported) {
    auto* surface = new KOVAS_MaskedPaintNode(stencilSupported);
    return engine::core::autoreleasedOrNull(surface, surface->init());
}

bool KOVAS_MaskedPaintNode::init() {
    if (!Node::init()) return false;
    const engine::core::Size& win = Director::getInstance().getWinSize();
    drawingTexture = engine::scene::RenderTexture::create(
        static_cast<int>(win.width), static_cast<int>(win.height),
        stencilSupported ? engine::scene::RenderTexture::DepthStencil::D24S8
                         : engine::scene::RenderTexture::DepthStencil::None);
    if (!drawingTexture) return false;
    drawingTexture->setPosition(win.width / 2.f, win.height / 2.f);
    addChild(drawingTexture.get());
    // A new render texture holds whatever the GPU had there; the history starts from empty.
    drawingTexture->clear(0.f, 0.f, 0.f, 0.f);
    history = std::make_unique<KOVAS_PaintHistory>(drawingTexture->getRenderTarget()->getWidth(),
                                                   drawingTexture->getRenderTarget()->getHeight());
    scheduleUpdate();

    emptyStencil = Node::create();
    addChild(emptyStencil);

    clipper = engine::scene::ClippingNode::create();
    clipper->setAnchorPoint({0.f, 0.f});
    clipper->setPosition(0.f, 0.f);
    clipper->setAlphaThreshold(kStencilAlphaThreshold);

    paintNode = KOVAS_PaintNode::create();
    if (!paintNode) return false;
    paintNode->setAnchorPoint({0.f, 0.f});
    paintNode->setPosition(0.f, 0.f);
    paintNode->setDisableDispatcher(true);
    clipper->addChild(paintNode);
    return true;
}

void KOVAS_MaskedPaintNode::onEnter() {
    Node::onEnter();
    if (DisableDispatcher || touchListener->isRegistered()) return;
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        touchListener.get(), this);
}

// --- Picture ------------------------------------------------------------------------------

void KOVAS_MaskedPaintNode::setImageToPaint(const char* file) {
    removeChildByTag(kPictureTag, true);
    pictureSprite = file ? Sprite::create(file) : nullptr;
    if (pictureSprite) {
        pictureSprite->setTag(kPictureTag);
        pictureSprite->setAnchorPoint({0.f, 0.f});
        pictureSprite->setPosition(imagePosition);
        addChild(pictureSprite);
    }

    // The old regions' masks leave the texture cache before the new picture claims numbers.
    floodFill.reset();
    floodFill = std::make_unique<KOVAS_FloodFill>();
    pictureImage = std::make_unique<engine::render::Image>();
    std::string path =
        file ? engine::storage::FileUtils::getInstance().fullPathForFilename(file) : std::string();
    if (!path.empty()) pictureImage->initWithFile(path);
    // An empty picture (missing or damaged file) has no regions: every touch finds none.
    floodFill->setup(pictureImage->getWidth(), pictureImage->getHeight(), 4,
                     pictureImage->isEmpty() ? nullptr : pictureImage->getData());
    if (stencilSupported) boardTextureComputation();
}

void KOVAS_MaskedPaintNode::boardTextureComputation() {
    if (floodFill) floodFill->startFilling(kOuterSeed, kClear, kOpaque);
}

void KOVAS_MaskedPaintNode::setImagePosition(const Vec2& position) {
    imagePosition = position;
    if (pictureSprite) pictureSprite->setPosition(position);
    clipper->setPosition(position);
}

void KOVAS_MaskedPaintNode::setImageScale(float scale) {
    if (pictureSprite) pictureSprite->setScale(scale);
    clipper->setScale(scale);
    paintNode->setBrushScale(scale);
}

engine::core::Vec2 KOVAS_MaskedPaintNode::convertPointInRenderTexture(const Vec2& world) const {
    return pictureSprite ? pictureSprite->convertToNodeSpace(world) : convertToNodeSpace(world);
}

void KOVAS_MaskedPaintNode::setWholeAreaMask(const char* file) {
    wholeAreaMask = file ? Sprite::create(file) : nullptr;
    if (!wholeAreaMask) return;
    wholeAreaMask->setAnchorPoint({0.f, 0.f});
    clipper->setStencil(wholeAreaMask.get());
    clipper->setPosition(imagePosition);
}

// --- Modalities and touches ---------------------------------------------------------------

void KOVAS_MaskedPaintNode::setPaintModality(enPaintModality modality) {
    clipper->setInverted(false);
    PaintModality = modality;
    // An empty stencil, inverted, hides nothing.
    if (modality == PaintModalityFree) {
        clipper->setInverted(true);
        clipper->setStencil(emptyStencil);
    }
}

Sprite* KOVAS_MaskedPaintNode::regionAt(const Vec2& world, Color4B inside, Color4B outside) {
    if (!floodFill || !pictureSprite) return nullptr;
    return floodFill->startFilling(pictureSprite->convertToNodeSpace(world), inside, outside);
}

bool KOVAS_MaskedPaintNode::onTouchBegan(Touch* touch) {
    Vec2 location = touch->getLocation();
    if (PaintModality == PaintModalityBorder) {
        Sprite* region = nullptr;
        if (pictureSprite &&
            pictureSprite->getBoundingBox().containsPoint(convertToNodeSpace(location)))
            region = regionAt(location, kOpaque, kClear);
        else if (stencilSupported && floodFill)
            region = floodFill->startFilling(kOuterSeed, kOpaque, kClear);
        // On an outline, or in a speck too small to be a region, the last stencil stays.
        if (region) {
            clipper->setStencil(region);
            // The outer background's mask is opaque around the region, so it clips inverted.
            clipper->setInverted(stencilSupported && region->getTag() == kOuterRegion);
        }
    } else if (PaintModality == PaintModalityBucket) {
        paintNode->setEnablePaint(false);
        bucketSprite = nullptr;
        Sprite* fill = regionAt(location, paintNode->getBrushColor(), kClear);
        if (fill && !(stencilSupported && fill->getTag() == kOuterRegion)) {
            fill->setPosition(pictureSprite->convertToWorldSpace(fill->getPosition()));
            // The mask is in picture pixels: it follows the picture's scale too.
            fill->setScale(pictureSprite->getScaleX(), pictureSprite->getScaleY());
            bucketSprite = fill;
        }
    }
    // A touch not kept (a single stamp, a bucket fill) is a whole step already.
    const bool kept = paintNode->onTouchBegan(touch);
    if (!kept) stepEnded();
    return kept;
}

void KOVAS_MaskedPaintNode::onTouchMoved(Touch* touch) {
    paintNode->onTouchMoved(touch);
}

void KOVAS_MaskedPaintNode::onTouchEnded(Touch* touch) {
    paintNode->onTouchEnded(touch);
    stepEnded();
}

void KOVAS_MaskedPaintNode::onTouchCancelled(Touch* touch) {
    paintNode->onTouchCancelled(touch);
    stepEnded();
}

// --- Brush, passed on ---------------------------------------------------------------------

void KOVAS_MaskedPaintNode::setBrushPredefinedType(KOVAS_Brush_Type type) {
    paintNode->setBrushPredefinedType(type);
}
bool KOVAS_MaskedPaintNode::setBrushTexture(const char* file) {
    return paintNode->setBrushTexture(file);
}
void KOVAS_MaskedPaintNode::setBrushDimension(float dimension) {
    paintNode->setBrushDimension(dimension);
}
void KOVAS_MaskedPaintNode::setBrushColor(Color4B color) {
    paintNode->setBrushColor(color);
}
Color4B KOVAS_MaskedPaintNode::getBrushColor() const {
    return paintNode->getBrushColor();
}
void KOVAS_MaskedPaintNode::setBrushRubber(bool on) {
    paintNode->setBrushRubber(on);
}
void KOVAS_MaskedPaintNode::setBrushModality(KOVAS_Brush_Modality modality) {
    paintNode->setBrushModality(modality);
}
void KOVAS_MaskedPaintNode::setEnablePaint(bool enable) {
    paintNode->setEnablePaint(enable);
}
void KOVAS_MaskedPaintNode::setEnable3DTouch(bool enable) {
    paintNode->setEnable3DTouch(enable);
}

// --- Frame --------------------------------------------------------------------------------

void KOVAS_MaskedPaintNode::draw(engine::render::Renderer& renderer,
                                 const engine::core::Mat4& transform, std::uint32_t flags) {
    drawingTexture->begin();
    clipper->visit(renderer, transform, flags);
    if (stencilSupported) drawingTexture->clearStencil(0);
    if (bucketSprite) {
        bucketSprite->visit(renderer, transform, flags);
        // Drawn once: the fill is then part of the drawing, so clearing it or painting over it
        // afterwards sticks.
        bucketSprite = nullptr;
    }
    drawingTexture->end();
    if (stepPending) stepDrawn = true;
}

// --- History ------------------------------------------------------------------------------

void KOVAS_MaskedPaintNode::stepEnded() {
    stepPending = true;
    stepDrawn = false;
}

void KOVAS_MaskedPaintNode::update(float) {
    // In the frame after the stamps were drawn, so the read-back finds them.
    if (stepPending && stepDrawn) recordStep();
}

std::vector<std::uint8_t> KOVAS_MaskedPaintNode::readDrawing() const {
    engine::render::Renderer* renderer = Director::getInstance().getRenderer();
    engine::render::RenderTarget* target = drawingTexture->getRenderTarget();
    if (!renderer) return {};
    return renderer->readPixels(target, 0, 0, target->getWidth(), target->getHeight());
}

void KOVAS_MaskedPaintNode::recordStep() {
    stepPending = false;
    std::vector<std::uint8_t> pixels = readDrawing();
    if (!pixels.empty() && history->record(pixels.data())) ++revision;
}

std::vector<std::uint8_t> KOVAS_MaskedPaintNode::currentDrawing() {
    recordStep();
    const std::uint8_t* now = history->current();
    return {now, now + static_cast<std::size_t>(history->width()) * history->height() * 4};
}

bool KOVAS_MaskedPaintNode::startFrom(const std::vector<std::uint8_t>& rgba) {
    if (rgba.size() != static_cast<std::size_t>(history->width()) * history->height() * 4)
        return false;
    stepPending = false;
    drawingTexture->getTexture()->updateRegion(0, 0, history->width(), history->height(),
                                               rgba.data());
    history->reset(rgba.data());
    ++revision;
    return true;
}

bool KOVAS_MaskedPaintNode::undo() {
    recordStep();
    engine::render::Texture2D* texture = drawingTexture->getTexture();
    const bool undone =
        history->undo([texture](int x, int y, int w, int h, const std::uint8_t* rgba) {
            texture->updateRegion(x, y, w, h, rgba);
        });
    revision += undone;
    return undone;
}

bool KOVAS_MaskedPaintNode::redo() {
    recordStep();
    engine::render::Texture2D* texture = drawingTexture->getTexture();
    const bool redone =
        history->redo([texture](int x, int y, int w, int h, const std::uint8_t* rgba) {
            texture->updateRegion(x, y, w, h, rgba);
        });
    revision += redone;
    return redone;
}

// --- The drawing's own life ---------------------------------------------------------------

void KOVAS_MaskedPaintNode::clearPaint() {
    recordStep();
    drawingTexture->clear(0.f, 0.f, 0.f, 0.f);
    recordStep();
}

std::string KOVAS_MaskedPaintNode::drawingPath() const {
    return engine::storage::FileUtils::getInstance().getWritablePath() + kDrawingFile;
}

void KOVAS_MaskedPaintNode::saveRenderTexture() {
    // The last stroke becomes a step before the drawing leaves the texture.
    recordStep();
    savedAway = false;
    std::string path = drawingPath();
    // A later load must read the new file, not a texture of an older one.
    TextureCache::getInstance().removeTextureForKey(path);
    // Reading back runs everything queued so far, so the file holds the drawing as it is now.
    engine::render::Image drawing = drawingTexture->newImage();
    if (!drawing.saveToFile(path, engine::render::Image::Format::Png, true)) {
        engine::core::logError(engine::core::LogCode::FileWriteFailed, "MaskedPaintNode",
                               "cannot write the drawing to " + path + "; it stays on screen");
        return;
    }
    savedAway = true;
    drawingTexture->clear(0.f, 0.f, 0.f, 0.f);
    Director::getInstance().getRenderer()->render();
}

void KOVAS_MaskedPaintNode::loadRenderTexture() {
    // Only the file this trip's own save wrote: one left by an earlier trip, another page or
    // another run would be drawn over the drawing that stayed on screen.
    if (!std::exchange(savedAway, false)) return;
    engine::core::RefPtr<KOVAS_MaskedPaintNode> self = this;
    runAction(engine::actions::CallFunc::create([self] { self->actionLoadRenderTexture(); }));
}

void KOVAS_MaskedPaintNode::actionLoadRenderTexture() {
    std::string path = drawingPath();
    Sprite* saved = Sprite::create(path);
    // Once back in the drawing the file has done its work; left behind, it could only ever
    // bring back a drawing that is no longer the child's latest.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    if (!saved) {
        // Gone or damaged since it was written: the history's copy is the drawing as it was.
        engine::core::logWarning(engine::core::LogCode::AssetDamaged, "MaskedPaintNode",
                                 "the drawing kept in " + path +
                                     " cannot be read back; the last step is restored instead");
        drawingTexture->getTexture()->updateRegion(0, 0, history->width(), history->height(),
                                                   history->current());
        return;
    }
    saved->setFlippedY(false);
    const engine::core::Size& win = Director::getInstance().getWinSize();
    saved->setPosition(win.width / 2.f, win.height / 2.f);
    engine::render::Renderer* renderer = Director::getInstance().getRenderer();
    drawingTexture->beginWithClear(0.f, 0.f, 0.f, 0.f);
    saved->visit(*renderer, engine::core::Mat4::identity(), 0);
    drawingTexture->end();
    renderer->render();
    // The picture now lives in the drawing; its texture need not stay in the cache.
    TextureCache::getInstance().removeTextureForKey(path);
    // The same drawing back, not a step; the file's rounding of soft edges is taken in.
    std::vector<std::uint8_t> pixels = readDrawing();
    if (!pixels.empty()) history->rebase(pixels.data());
}

void KOVAS_MaskedPaintNode::renderScreenshot(const engine::render::Image& image) {
    engine::core::RefPtr<engine::render::Texture2D> texture =
        engine::render::Texture2D::createWithImage(image);
    if (!texture) return;
    Sprite* picture = Sprite::createWithTexture(texture.get());
    if (!picture) return;
    picture->setAnchorPoint({0.f, 0.f});
    engine::render::Renderer* renderer = Director::getInstance().getRenderer();
    drawingTexture->beginWithClear(0.f, 0.f, 0.f, 0.f);
    picture->visit(*renderer, engine::core::Mat4::identity(), 0);
    drawingTexture->end();
    renderer->render();
    recordStep();
}

}  // namespace kovas
