// Building the paint page, choosing pens and brushes, the magic border, clearing, and saving
// the picture to the gallery.
#include "game/pages/PaintPageLayer.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "KOVAS/colouring/KOVAS_MaskedPaintNode.h"
#include "KOVAS/language/KOVAS_LocalizedString.h"
#include "KOVAS/pages/KOVAS_PositionsObj.h"
#include "KOVAS/platform/KOVAS_Bridge.h"
#include "KOVAS/platform/KOVAS_NotifyResponse.h"
#include "KOVAS/sound/KOVAS_AudioEngine.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "KOVAS/widgets/KOVAS_MessageBox.h"
#include "KOVAS/widgets/KOVAS_PopButtons.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Geometry.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/MenuItemImage.h"
#include "game/pages/DrawingStrip.h"
#include "game/pages/GameManager.h"
#include "game/pages/PaintPaper.h"
#include "game/pages/ScrollableMenu.h"
#include "game/personal/PersonalPicture.h"
#include "game/personal/PersonalTheme.h"
#include "game/scenes/PuzzleSelector.h"

namespace game {

namespace {

using engine::core::Color4B;
using engine::core::LogCode;
using engine::core::Vec2;
using engine::scene::Sprite;
using kovas::KOVAS_Button;

// Builds the paint page and joins its tools to one paint surface, which holds the drawing and its
// undo history. init() measures the outline picture first, makes the surface from that, then lays
// the tools around it and offers the kept drawings last. Pens, brushes and the magic switch only
// change the surface's settings. The surface's revision number tells whether there is something
// new: keepDrawing() compares it on each way off the page, and the strip of earlier drawings folds
// when it moves. Saving to the gallery is a separate path, through the platform bridge and its
// answers.
constexpr std::string_view kLogTag = "PaintPageLayer";
// The tool bar's slots in its own units, should its picture be missing: the tools still
// stand where they would on the picture.
constexpr float kBarSlotWidth = 210.f;
constexpr float kBarHeight = 150.f;
// Windows at least this much longer than high show three quarters of each pen, others a third.
constexpr float kLongWindowRatio = 1.92f;
constexpr const char* kMessagePicture = "popupmessage.png";
constexpr const char* kYesPicture = "btnok.png";
constexpr const char* kNoPicture = "btncancel.png";
constexpr float kQuestionWidthPercent = 40.f;
// Undo and redo, one above the other on the left edge around the middle: the pictures keep
// that strip clear on every screen shape from 4:3 to 18:9 (the tests check each theme).
constexpr float kHistoryButtonHeight = 0.075f;
constexpr float kHistoryMargin = 0.01f;
// Room kept between a picture of the child's own and the tools round it, in window heights.
constexpr float kToolGap = 0.02f;
// Undo or redo with nothing to do is dimmed.
constexpr std::uint8_t kIdleOpacity = 110;

// No alpha here: penColor() adds 255, so each pen paints opaque.
struct PenColor {
    std::uint8_t r, g, b;
};
// Pens 1 to 16, top of the strip first, then the rubber.
constexpr PenColor kPenColors[] = {
    {0, 0, 0},      {136, 136, 135}, {57, 59, 224}, {0, 153, 255}, {0, 246, 255},   {255, 255, 255},
    {255, 255, 0},  {255, 227, 69},  {255, 180, 0}, {255, 12, 0},  {214, 76, 150},  {255, 153, 204},
    {148, 101, 25}, {219, 172, 109}, {24, 215, 87}, {0, 150, 52},  {255, 255, 255},
};

// The setting stores "disabled", not "enabled", and is true when absent, so the border is off
// until the child turns it on.
bool magicBorderDisabled() {
    return engine::storage::SettingsStore::getInstance().getBool(PaintPageLayer::kMagicSetting,
                                                                 true);
}

void playEffect(const char* file) {
    kovas::KOVAS_AudioEngine::sharedInstance()->playEffect(file);
}

}  // namespace

// When init() fails this gives null, which GameManager::getScene() answers with no scene at all.
PaintPageLayer* PaintPageLayer::create() {
    auto* page = new PaintPageLayer();
    return engine::core::autoreleasedOrNull(page, page->init());
}

// Must run before the paint scene is asked for: a type without a maker gets no scene.
void PaintPageLayer::registerWithGameManager() {
    GameManager::sharedInstance()->registerPage(GameManager::SCENE_PAINT_PAGE,
                                                [] { return PaintPageLayer::create(); });
}

// Tags count from 1 and the table from 0, so tag 10 takes element 9, the red {255, 12, 0}. Any tag
// outside 1 to kRubberTag gives opaque white. A pen added to the table moves the rubber's tag with
// it.
Color4B PaintPageLayer::penColor(int tag) {
    if (tag < 1 || tag > kRubberTag) return {255, 255, 255, 255};
    const PenColor& c = kPenColors[tag - 1];
    return {c.r, c.g, c.b, 255};
}

// The platform's answers arrive as notifications, possibly long after the question. The observer
// holds a plain `this`, so the destructor has to take it away again.
PaintPageLayer::PaintPageLayer() {
    engine::core::NotificationCenter::getInstance().addObserver(
        this,
        [this](engine::core::Ref* payload) {
            // A payload of another type, or none, fails the cast and is ignored.
            if (auto* response = dynamic_cast<kovas::KOVAS_NotifyResponse*>(payload))
                onResponseNotified(response);
        },
        kovas::kNotifyResponseMessage);
}

PaintPageLayer::~PaintPageLayer() {
    engine::core::NotificationCenter::getInstance().removeObserver(this,
                                                                   kovas::kNotifyResponseMessage);
}

// The order of the steps is a chain. The layout gives the picture's scale, the surface needs the
// measured picture, the tool bar needs the stencil answer found with the surface, and the strip
// needs the places of the back button and the pens.
bool PaintPageLayer::init() {
    if (!KOVAS_PageLayer::init()) return false;
    const int key = GameManager::sharedInstance()->getKey();
    positions = PersonalTheme::layoutFor(key, screenSize);
    // A theme without a special layout for this screen reads its positions by key.
    if (!positions) positions = std::make_unique<kovas::KOVAS_PositionsObj>(key);
    PuzzleSelector::sharedInstance()->loadSfondoPaint(this);
    measurePicture();
    addSurface();
    // The surface is the one part the page cannot do without, as later code uses it unchecked. A
    // missing button or pen is logged and left out.
    if (!surface) return false;
    addBackButton();
    addHistoryButtons();
    addToolBar();
    addPens();
    // Only now, since the fit measures the tools where they stand.
    if (key == PersonalPicture::kThemeIndex) fitPictureBetweenTools();
    // The first pen starts chosen, without its sound. If its picture is missing no pen is chosen
    // here.
    if (engine::ui::MenuItem* first = penWithTag(kFirstPenTag)) selectedPen(first, false);
    addDrawingStrip();
    kovas::KOVAS_Bridge::sharedBridge()->trackScreen("Paint Page");
    return true;
}

void PaintPageLayer::measurePicture() {
    const float W = screenSize.width, H = screenSize.height;
    const std::string file = std::to_string(GameManager::sharedInstance()->getKey()) + "_dc.png";
    measureSprite = Sprite::create(file);
    if (measureSprite) {
        pictureSize = measureSprite->getBoundingBox().size;
    } else {
        engine::core::logWarning(LogCode::AssetMissing, kLogTag,
                                 "no outline picture " + file + ": the page has nothing to colour");
        // Stands in so that the divisions below have a real size to work with.
        pictureSize = screenSize;
    }
    float paintScale = positions->getPaintScale();
    if (paintScale <= 0.f) {
        // A missing layout would make the picture vanish; it fills the screen's fit instead.
        engine::core::logWarning(LogCode::AssetDamaged, kLogTag,
                                 "no paint scale for theme " +
                                     std::to_string(GameManager::sharedInstance()->getKey()) +
                                     ": the picture is drawn at its fitted size");
        paintScale = 1.f;
    }
    const float w = pictureSize.width, h = pictureSize.height;
    // The whole picture fits the window, then the layout's factor applies. For 1200 x 900 in a
    // window of 1600 x 900, 1.33 is below 1.78, so the height decides: 900 / 900 = 1. With a paint
    // scale of 0.8 it is drawn 960 x 720 from (320, 90).
    pictureScale = (w / h <= W / H ? H / h : W / w) * paintScale;
    picturePosition = {screenMiddle.x - w * pictureScale / 2.f,
                       screenMiddle.y - h * pictureScale / 2.f};
    // The offset is a percentage of the window's height, upwards when positive: 5 in a window 900
    // high lifts the picture by 45.
    if (positions->getPaintOffsetY() != 0)
        picturePosition.y += H * static_cast<float>(positions->getPaintOffsetY()) / 100.f;
}

// A picture of the child's own has the window's shape, so at the themes' sizes its frame would
// run under the tool bar and the pens: it is fitted instead into the room the tools leave,
// below the tool bar's buttons, between the back and undo buttons and the pens.
void PaintPageLayer::fitPictureBetweenTools() {
    const float W = screenSize.width, H = screenSize.height, gap = H * kToolGap;
    // The tools on the bar are placed in the bar's own scaled units, so both corners are carried
    // to window coordinates before boxes are compared.
    auto worldBox = [](engine::scene::Node* node) {
        const engine::core::Rect box = node->getBoundingBox();
        const Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
        const Vec2 high = node->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
        return engine::core::Rect{low.x, low.y, high.x - low.x, high.y - low.y};
    };
    // The room starts as the whole window and each tool present takes its part, so a missing one
    // leaves its side open to the edge.
    float left = 0.f, right = W, bottom = 0.f;
    for (engine::scene::Node* button : {static_cast<engine::scene::Node*>(backButton),
                                        static_cast<engine::scene::Node*>(undoButton),
                                        static_cast<engine::scene::Node*>(redoButton)})
        if (button) left = std::max(left, worldBox(button).getMaxX());
    // The clip rectangle, not the menu's own place: the strip of pens is still sliding in at this
    // moment, but where it may draw is already fixed.
    for (ScrollableMenu* menu : {pensMenu, eraserMenu})
        if (menu) right = std::min(right, menu->getScissorRect().getMinX());
    if (toolBar) {
        bottom = worldBox(toolBar).getMaxY();
        // The tools are taller than the bar they stand on, so the highest of them sets the limit.
        for (engine::scene::Node* tool : toolBar->getChildren())
            bottom = std::max(bottom, worldBox(tool).getMaxY());
    }
    left += gap, right -= gap, bottom += gap;
    const float top = H - gap;
    const float w = pictureSize.width, h = pictureSize.height;
    // With no room left, the placing from measurePicture() stays.
    if (right <= left || top <= bottom || w <= 0.f || h <= 0.f) return;
    // The tighter side decides. A picture of 1600 x 900 in a room of 1000 x 700 gets 0.625, not
    // 0.78, and is then centred in the height left over.
    pictureScale = std::min((right - left) / w, (top - bottom) / h);
    picturePosition = {(left + right - w * pictureScale) / 2.f,
                       (bottom + top - h * pictureScale) / 2.f};
    // The surface was given the first placing when it was made, so it has to be told the new one.
    surface->setImageScale(pictureScale);
    surface->setImagePosition(picturePosition);
}

void PaintPageLayer::addSurface() {
    engine::scene::Director::getInstance().setDepthTest(false);
    // Asked once and remembered: without a stencil there is no magic border, and addToolBar() then
    // uses the bar with three slots.
    stencilSupported = kovas::KOVAS_MaskedPaintNode::detectStencilSupport();
    surface = kovas::KOVAS_MaskedPaintNode::create(stencilSupported);
    if (!surface) return;
    const std::string file = std::to_string(GameManager::sharedInstance()->getKey()) + "_dc.png";
    surface->setImageToPaint(file.c_str());
    surface->setImageScale(pictureScale);
    surface->setImagePosition(picturePosition);
    // Free painting is the ground state; the border replaces it only where the stencil exists and
    // the child's setting asks for it.
    surface->setPaintModality(kovas::PaintModalityFree);
    if (stencilSupported && !magicBorderDisabled())
        surface->setPaintModality(kovas::PaintModalityBorder);
    surface->setBrushPredefinedType(kovas::KOVAS_Brush_Type_1);
    surface->setBrushDimension(50.f);
    paper = PaintPaper::create(
        {picturePosition, {pictureSize.width * pictureScale, pictureSize.height * pictureScale}},
        screenSize.height);
    // Added before the surface so that it lies beneath the paint, the same order getScreenshot()
    // draws them in.
    if (paper) addChild(paper);
    addChild(surface);
}

void PaintPageLayer::addBackButton() {
    backButton = KOVAS_Button::create("btn_back.png");
    if (!backButton) {
        engine::core::logWarning(LogCode::AssetMissing, kLogTag,
                                 "back button left out: btn_back.png is missing");
        // The page still opens without the button, and the Back key still leads out through
        // onKeyReleased().
        return;
    }
    const float H = screenSize.height;
    // Scaled to 0.166 of the window's height, whatever the picture's size: about 149 in a window
    // 900 high. Its box then touches the top left corner.
    backButton->setScale(H / backButton->getContentSize().height * 0.166f);
    backButton->setAnchorPoint({0.5f, 0.5f});
    const engine::core::Size size = backButton->getBoundingBox().size;
    backButton->setPosition(size.width / 2.f, H - size.height / 2.f);
    backButton->setSelectorRelease(this, KOVAS_selector(&PaintPageLayer::buttonIndietroCallback));
    addChild(backButton, kBackButtonZOrder);
}

void PaintPageLayer::addHistoryButtons() {
    const float H = screenSize.height;
    // In a window 1000 high the buttons are 75 high with 10 between them: undo is centred at
    // 542.5, redo at 457.5, evenly about the middle.
    const float side = H * kHistoryButtonHeight, margin = H * kHistoryMargin;
    // Undo above the middle, redo below it.
    float y = H / 2.f + (side + margin) / 2.f;
    for (auto [button, picture, callback] :
         {std::tuple{&undoButton, "undo.png", &PaintPageLayer::buttonUndoCallback},
          std::tuple{&redoButton, "redo.png", &PaintPageLayer::buttonRedoCallback}}) {
        *button = KOVAS_Button::create(picture);
        // Skipping also leaves `y` as it was, so if undo's picture is missing, redo takes the
        // upper place.
        if (!*button) {
            engine::core::logWarning(LogCode::AssetMissing, kLogTag,
                                     std::string("tool left out: ") + picture + " is missing");
            continue;
        }
        (*button)->setScale(side / (*button)->getContentSize().height);
        (*button)->setAnchorPoint({0.5f, 0.5f});
        (*button)->setPosition(margin + side / 2.f, y);
        (*button)->setDiscardTouchOnAlphaChannel(false);
        (*button)->setSelectorRelease(this, KOVAS_selector(callback));
        addChild(*button, kToolsZOrder);
        y -= side + margin;
    }
    // Once at the start, so a fresh page shows both dimmed from its first frame.
    showHistoryState();
    // A stroke becomes a step a frame after it ends, so the buttons look again every frame.
    schedule([this](float) { showHistoryState(); }, 0.f, "history");
}

// Only the look changes. A dimmed button still calls undo() or redo() on the surface when pressed.
void PaintPageLayer::showHistoryState() {
    if (undoButton) undoButton->setOpacity(surface->canUndo() ? 255 : kIdleOpacity);
    if (redoButton) redoButton->setOpacity(surface->canRedo() ? 255 : kIdleOpacity);
}

void PaintPageLayer::buttonUndoCallback(engine::core::Ref* /*sender*/) {
    surface->undo();
    showHistoryState();
}

void PaintPageLayer::buttonRedoCallback(engine::core::Ref* /*sender*/) {
    surface->redo();
    showHistoryState();
}

// The bar's children are placed from left to right by counting those already there, so the order
// of the calls here is the order on screen: brushes, magic switch, clearing, saving.
void PaintPageLayer::addToolBar() {
    const float W = screenSize.width, H = screenSize.height;
    const int slots = stencilSupported ? 4 : 3;
    const char* picture = stencilSupported ? "barra_dx2.png" : "barra_dx1.png";
    toolBar = Sprite::create(picture);
    if (!toolBar) {
        engine::core::logWarning(LogCode::AssetMissing, kLogTag,
                                 std::string("tool bar drawn without ") + picture);
        // An empty node with a size of its own takes the bar's place, so the scale, the slots and
        // the tools are worked out in the same way.
        toolBar = engine::scene::Node::create();
        toolBar->setContentSize({kBarSlotWidth * static_cast<float>(slots), kBarHeight});
    }
    toolBar->setAnchorPoint({1.f, 0.f});
    // The bar is a tenth of the window high, standing in the bottom right corner through its
    // anchor.
    toolBar->setScale(H / toolBar->getContentSize().height / 10.f);
    toolBar->setPosition(W, 0.f);
    addChild(toolBar, kToolsZOrder);
    // In the bar's own units: its size on screen over its scale, without the rounding error.
    const engine::core::Size& own = toolBar->getContentSize();
    toolSlot = static_cast<float>(static_cast<int>(own.width / static_cast<float>(slots)));
    toolLift = static_cast<float>(static_cast<int>(own.height * 0.1f));

    // Must come first: addTool() counts it as the bar's first child and so starts at the second
    // slot.
    addBrushChooser();
    if (stencilSupported) {
        magicButton =
            addTool(KOVAS_Button::create("magic-icon-pressed.png"), "magic-icon-pressed.png");
        if (magicButton) {
            magicButton->setSelectorRelease(this,
                                            KOVAS_selector(&PaintPageLayer::buttonMagicCallback));
            // The button itself shows the switched-on picture. The switched-off one is laid over
            // it and shown or hidden, so no picture is exchanged on a press. As the button's child
            // it does not count as one of the bar's tools.
            magicOverlay = Sprite::create("magic-icon.png");
            if (magicOverlay) {
                magicOverlay->setAnchorPoint({0.f, 0.f});
                magicOverlay->setPosition(0.f, 0.f);
                magicOverlay->setVisible(magicBorderDisabled());
                magicButton->addChild(magicOverlay);
            } else {
                engine::core::logWarning(LogCode::AssetMissing, kLogTag,
                                         "magic switch shown without magic-icon.png");
            }
        }
    }
    eraseButton = addTool(KOVAS_Button::create("Eraser-icon.png"), "Eraser-icon.png");
    if (eraseButton)
        eraseButton->setSelectorRelease(this, KOVAS_selector(&PaintPageLayer::buttonEraseCallback));
    auto* save = kovas::KOVAS_KidsControlButton2::create("save.png");
    saveButton = addTool(save, "save.png");
    // `save` is checked because it may be null; addTool() has then logged it and left its slot to
    // nobody.
    if (save) {
        // Asked once so the platform knows the question may come; the answer does not matter.
        kovas::KOVAS_Bridge::sharedBridge()->isPhotoLibraryPermissionStatusDetermined(false);
        save->setSelectorRelease(this, KOVAS_selector(&PaintPageLayer::buttonSaveCallback), true);
    }
}

void PaintPageLayer::addBrushChooser() {
    brushChooser = kovas::KOVAS_PopButtons::create();
    brushChooser->setScale(0.5f);
    // The last number is the brush's tag, which selectNewBrush() reads to tell the two apart.
    brushChooser->addButton("btn_1.png", nullptr, "btn_1_pop.png", nullptr, nullptr, 1);
    brushChooser->addButton("btn_2.png", nullptr, "btn_2_pop.png", nullptr, nullptr, 2);
    brushChooser->setAnchorPoint({0.5f, 0.5f});
    brushChooser->setPosition(toolSlot / 1.6f, 7.f * toolLift);
    brushChooser->setSelectorChangeActiveButton(this,
                                                KOVAS_selector(&PaintPageLayer::selectNewBrush));
    // Both ends of the chooser's opening are needed: one handler switches painting off and the
    // other on again.
    brushChooser->setSelectorMenuDisplayed(this,
                                           KOVAS_selector(&PaintPageLayer::menuPopupDisplayed));
    brushChooser->setSelectorMenuHidden(this, KOVAS_selector(&PaintPageLayer::menuPopupHidden));
    brushChooser->setDirection(kovas::KOVAS_CardinalDirection_North);
    brushChooser->setEnabled(true);
    toolBar->addChild(brushChooser);
}

// Sizes and places a tool on the bar and gives it back, or null with a log line when it could not
// be made, so callers can pass the result of create() directly.
KOVAS_Button* PaintPageLayer::addTool(KOVAS_Button* tool, const char* picture) {
    if (!tool) {
        engine::core::logWarning(LogCode::AssetMissing, kLogTag,
                                 std::string("tool left out: ") + picture + " is missing");
        return nullptr;
    }
    const float barScale = toolBar->getScale();
    const float barHeight = toolBar->getBoundingBox().size.height;
    tool->setAnchorPoint({0.5f, 0.5f});
    // The tool comes out 1.2 times the bar's height. Its own scale is multiplied by the bar's on
    // screen, hence the division by it: for a bar 90 high on screen at scale 0.6, a picture 300
    // high gets 90 / 300 / 0.6 * 1.2 = 0.6.
    tool->setScale(barHeight / tool->getContentSize().height / barScale * 1.2f);
    tool->setDiscardTouchOnAlphaChannel(false);
    const engine::core::Size size = tool->getBoundingBox().size;
    const float slot = static_cast<float>(toolBar->getChildrenCount() + 1);
    tool->setPosition(slot * toolSlot - size.width / 2.f, size.height / 2.f + toolLift);
    toolBar->addChild(tool);
    return tool;
}

void PaintPageLayer::addPens() {
    const float W = screenSize.width, H = screenSize.height;
    std::vector<engine::ui::MenuItem*> pens, rubber;
    for (int n = 1; n <= kRubberTag; ++n) {
        const std::string file = "pen_" + std::to_string(n) + ".png";
        auto* pen = engine::ui::MenuItemImage::create(
            file, file, [this](engine::core::Ref* sender) { paintClickCallback(sender); });
        // The numbering goes on past a missing pen, so the others keep the tags their colours are
        // found by.
        if (!pen) {
            engine::core::logWarning(
                LogCode::AssetMissing, kLogTag,
                "pen " + std::to_string(n) + " left out: " + file + " is missing");
            continue;
        }
        pen->setTag(n);
        (n == kRubberTag ? rubber : pens).push_back(pen);
    }
    // Every pen picture has one size; the first one there measures them all.
    const float penHeight = !pens.empty()     ? pens.front()->getContentSize().height
                            : !rubber.empty() ? rubber.front()->getContentSize().height
                                              : 1.f;
    // One pen is a fourteenth of the window's height. With no pen at all the height counts as 1,
    // which avoids dividing by zero.
    const float scale = H / penHeight / 14.f;
    const float ratio = std::max(W, H) / std::min(W, H);

    pensMenu = ScrollableMenu::create(pens);
    pensMenu->alignVertically();
    pensMenu->setScrollable(true);
    pensMenu->setScale(scale);
    const engine::core::Size strip = pensMenu->getSize();
    // The centre of the strip sits near or beyond the right edge. For a strip 120 wide, W + 20
    // leaves its left 40 in the window, and W - 30 leaves 90. A window of 1600 x 900 has a ratio
    // of 1.78 and takes the first.
    const float x = ratio < kLongWindowRatio ? W + strip.width / 6.f : W - strip.width * 0.25f;
    const float y = H - strip.height - H / 20.f;
    pensMenu->setStartPosition(x, y);
    // The extra sixth on the left is room for the chosen pen, which selectedPen() slides out by
    // that much; without it the tip would be cut off.
    const float left = x - strip.width / 2.f - strip.width / 6.f;
    // Out to the window's edge at least, so the whole visible part of each pen shows.
    const float width = std::max(strip.width * scale, W - left);
    // From a quarter of the height up to a twentieth below the top: 250 to 950 in a window 1000
    // high. The quarter beneath is left to the rubber and the tool bar.
    pensMenu->setScissorRect({left, 0.25f * H, width, H - 0.25f * H - H / 20.f});
    addChild(pensMenu, kToolsZOrder);

    // The rubber has a menu of its own that does not scroll, so it stays in reach wherever the
    // pens have been dragged.
    eraserMenu = ScrollableMenu::create(rubber);
    eraserMenu->alignVertically();
    eraserMenu->setScrollable(false);
    eraserMenu->setScale(scale);
    const engine::core::Size one = eraserMenu->getSize();
    // Placed from the lower edge of the pens' clip, so the pens' rectangle must be set first.
    eraserMenu->setStartPosition(x, pensMenu->getScissorRect().getMinY() - one.height / 2.f);
    const Vec2 at = eraserMenu->getPosition();
    eraserMenu->setScissorRect(
        {at.x - one.width / 2.f - one.width / 6.f, at.y - one.height / 2.f, one.width, one.height});
    addChild(eraserMenu, kToolsZOrder);

    // The strip slides down from the top of the screen, unless a finger takes it on the way.
    pensMenu->setPosition(x, H);
    // The strip's resting place is the one this slide ends at, not the start position given above.
    pensMenu->slideTo({x, y + strip.height / 3.5f}, kIntroSeconds);
}

// Looks in both menus, so addPens() must have run. Null for a tag whose picture was missing, which
// callers have to expect.
engine::ui::MenuItem* PaintPageLayer::penWithTag(int tag) const {
    for (ScrollableMenu* menu : {pensMenu, eraserMenu})
        if (auto* pen = dynamic_cast<engine::ui::MenuItem*>(menu->getChildByTag(tag))) return pen;
    return nullptr;
}

// --- Pens and brushes ------------------------------------------------------------------------

void PaintPageLayer::paintClickCallback(engine::core::Ref* sender) {
    selectedPen(sender, true);
}

// Both the first choice in init() and each tap come through here. The pen's slide, the surface's
// brush and `selectedTag` change together, so that the pen standing out is the one that paints.
void PaintPageLayer::selectedPen(engine::core::Ref* sender, bool playSound) {
    auto* pen = dynamic_cast<engine::scene::Node*>(sender);
    if (!pen) return;
    const int tag = pen->getTag();
    // A drag of the strip that ends on a pen picks nothing; the rubber is never dragged.
    if (!pensMenu->isTap && tag != kRubberTag) return;
    if (playSound) playEffect(kPenSound);
    engine::scene::Node* current = penWithTag(selectedTag);
    // The chosen pen tapped again makes its sound and nothing more. Going on would send the same
    // pen out and back at once.
    if (current == pen) return;

    // A slide still running from an earlier tap would pull against the new one.
    pen->stopAllActions();
    pen->runAction(engine::actions::MoveTo::create(
        kPenSlideSeconds, {-pen->getBoundingBox().size.width / 6.f, pen->getPositionY()}));
    if (current) {
        current->stopAllActions();
        current->runAction(
            engine::actions::MoveTo::create(kPenSlideSeconds, {0.f, current->getPositionY()}));
    }
    // Rubber mode is cleared for every pen and set again for the rubber alone, so going from the
    // rubber to a pen brings paint back.
    surface->setBrushRubber(false);
    if (tag == kRubberTag) surface->setBrushRubber(true);
    surface->setBrushColor(penColor(tag));
    selectedTag = tag;
}

// Tags other than 1 and 2 leave the brush as it is.
void PaintPageLayer::selectNewBrush(engine::core::Ref* sender) {
    auto* shown = dynamic_cast<engine::scene::Node*>(sender);
    if (!shown) return;
    if (shown->getTag() == 2) surface->setBrushPredefinedType(kovas::KOVAS_Brush_Type_2);
    if (shown->getTag() == 1) surface->setBrushPredefinedType(kovas::KOVAS_Brush_Type_1);
    // A new brush picture brings normal painting back; the rubber stays a rubber.
    if (selectedTag == kRubberTag) surface->setBrushRubber(true);
}

// While the chooser is open a touch is meant for it and must not leave paint on the drawing
// beneath.
void PaintPageLayer::menuPopupDisplayed(engine::core::Ref* /*sender*/) {
    surface->setEnablePaint(false);
}

void PaintPageLayer::menuPopupHidden(engine::core::Ref* /*sender*/) {
    surface->setEnablePaint(true);
}

void PaintPageLayer::buttonMagicCallback(engine::core::Ref* /*sender*/) {
    // Taken from the surface rather than from the stored setting, so a press always reverses what
    // the child sees at work.
    const bool turnOff = surface->getPaintModality() == kovas::PaintModalityBorder;
    surface->setPaintModality(turnOff ? kovas::PaintModalityFree : kovas::PaintModalityBorder);
    if (!turnOff) playEffect(kMagicSound);
    if (magicOverlay) magicOverlay->setVisible(turnOff);
    auto& settings = engine::storage::SettingsStore::getInstance();
    // `turnOff` can be stored as it is, because the setting means "disabled". It is flushed at
    // once rather than left for later.
    settings.setBool(kMagicSetting, turnOff);
    settings.flush();
}

// --- Clearing and saving ---------------------------------------------------------------------

void PaintPageLayer::showQuestion(const char* key, kovas::KOVAS_SenderMethod onYes) {
    auto* box = kovas::KOVAS_MessageBox::create(kovas::KOVAS_LocalizedString(key, ""),
                                                kMessagePicture, kQuestionWidthPercent, kYesPicture,
                                                onYes ? kNoPicture : "", 50.f, 50.f);
    // Without a box there is no question and no answer, so what was asked about does not happen.
    if (!box) return;
    box->setClosePanelNeeded(false);
    // Back answers no, so the key never leaves a question standing with the page deaf to it.
    box->setManageKeyBack(true);
    // With no `onYes` the box is a plain notice: it has no second button and its answer goes
    // nowhere.
    if (onYes) box->setYesButtonPressedSelector(this, onYes);
    addChild(box, kovas::KOVAS_MessageBox::kZOrder);
}

void PaintPageLayer::buttonEraseCallback(engine::core::Ref* /*sender*/) {
    showQuestion("deleteDraw_title", KOVAS_selector(&PaintPageLayer::messageBox_Erase_result));
}

void PaintPageLayer::messageBox_Erase_result(engine::core::Ref* /*sender*/) {
    // `drawingId` stays, so what is painted after clearing is kept over the same drawing. If the
    // page is left empty, keepDrawing() leaves the kept version alone.
    surface->clearPaint();
    showHistoryState();
}

// Three outcomes: undecided stops here and waits for the platform's answer, refused offers the
// settings, and allowed saves. onResponseNotified() calls this again once permission is given, so
// it must be able to start from the top.
void PaintPageLayer::buttonSaveCallback(engine::core::Ref* /*sender*/) {
    kovas::KOVAS_Bridge* bridge = kovas::KOVAS_Bridge::sharedBridge();
    // Undecided: the platform asks the user now and answers 4000 if allowed, which saves.
    if (!bridge->isPhotoLibraryPermissionStatusDetermined(true)) return;
    if (!bridge->hasPhotoLibraryPermission()) {
        showQuestion("errorSaveImg_privacy",
                     KOVAS_selector(&PaintPageLayer::messageBox_Privacy_OK_result));
        return;
    }
    showMessageBox(kovas::KOVAS_LocalizedString("saveImage", ""), 3,
                   kovas::KOVAS_LocalizedString("imageSaved", ""), false, false, 0);
    // The picture is taken a little after the notice appears. The notice is not in it, because
    // getScreenshot() draws chosen nodes rather than the screen.
    runAction(engine::actions::Sequence::create(
        {engine::actions::DelayTime::create(kSaveDelaySeconds),
         engine::actions::CallFunc::create([this] { saveScreenshot(); })}));
}

void PaintPageLayer::messageBox_Privacy_OK_result(engine::core::Ref* /*sender*/) {
    kovas::KOVAS_Bridge::sharedBridge()->openSettings();
}

// Draws the page into a texture of the window's size, for the gallery and for a kept drawing's
// small picture alike. Empty when there is no renderer or no texture, and both callers treat that
// as a failure.
engine::render::Image PaintPageLayer::getScreenshot() {
    engine::render::Renderer* renderer = engine::scene::Director::getInstance().getRenderer();
    engine::core::RefPtr<engine::scene::RenderTexture> target =
        renderer ? engine::scene::RenderTexture::create(static_cast<int>(screenSize.width),
                                                        static_cast<int>(screenSize.height))
                 : nullptr;
    if (!target) return {};
    target->setPosition(screenMiddle);
    target->beginWithClear(0.f, 0.f, 0.f, 0.f);
    // Drawn with their own places on the page: the page covers the window from its corner.
    const engine::core::Mat4 page = engine::core::Mat4::identity();
    // From back to front: background, paper, paint. The buttons, pens, strip and message boxes are
    // not visited, so they stay out of the picture.
    if (Sprite* background = PuzzleSelector::sharedInstance()->getSfondoPaint())
        background->visit(*renderer, page, 0);
    if (paper) paper->visit(*renderer, page, 0);
    surface->visit(*renderer, page, 0);
    target->end();
    // Has to come before the read below, so that what was visited has been drawn into the texture.
    renderer->render();
    return target->newImage();
}

void PaintPageLayer::saveScreenshot() {
    engine::render::Image picture = getScreenshot();
    if (picture.isEmpty()) {
        engine::core::logWarning(LogCode::GlError, kLogTag, "the picture could not be drawn");
        // Handled as if the platform had answered that it could not save, so the child gets the
        // same message either way.
        onResponseNotified(
            kovas::KOVAS_NotifyResponse::create(kovas::NOTIFY_RESPONSE_PICTURE_NOT_SAVED, nullptr));
        return;
    }
    kovas::KOVAS_Bridge::sharedBridge()->takeScreenshot(picture.getData(),
                                                        static_cast<int>(picture.getDataLength()),
                                                        picture.getWidth(), picture.getHeight());
}

// Answers other than these two are ignored, since the notification is shared with other askers.
void PaintPageLayer::onResponseNotified(kovas::KOVAS_NotifyResponse* response) {
    switch (response->getResponse()) {
        case kovas::NOTIFY_RESPONSE_PHOTO_PERMISSION_GRANTED:
            // The permission is decided by now, so this second pass goes on to the saving itself.
            buttonSaveCallback(nullptr);
            break;
        case kovas::NOTIFY_RESPONSE_PICTURE_NOT_SAVED:
            // The notice about saving would go on to say the picture is saved: it goes.
            removeMessageBox();
            showQuestion("errorSaveImg", nullptr);
            break;
        default:
            break;
    }
}

// --- Leaving, background and foreground --------------------------------------------------------

void PaintPageLayer::buttonIndietroCallback(engine::core::Ref* /*sender*/) {
    // A drawing that cannot be kept keeps the child here with it.
    if (!keepDrawing(true)) return;
    // onExit() calls keepDrawing() once more as the page goes; the revision then equals the kept
    // one, or the page is empty, so nothing is written twice.
    runScene(GameManager::SCENE_MAIN_PAGE, true, TRANSITION_CURTAIN);
}

void PaintPageLayer::pauseBtnBackClick(engine::core::Ref* sender) {
    buttonIndietroCallback(sender);
}

void PaintPageLayer::onKeyReleased(int keyCode) {
    if (keyCode == engine::input::kKeyBack) pauseBtnBackClick(nullptr);
}

// Control with Z undoes and with Shift added redoes, through the same handlers as the buttons, so
// their look follows.
void PaintPageLayer::onShortcutPressed(int keyCode, int modifiers) {
    if (keyCode != engine::input::kKeyZ || !(modifiers & engine::input::kModifierControl)) return;
    if (modifiers & engine::input::kModifierShift)
        buttonRedoCallback(nullptr);
    else
        buttonUndoCallback(nullptr);
}

void PaintPageLayer::onEnterBackground() {
    // A process ended in the background would otherwise take the drawing with it.
    keepDrawing(false);
    // Besides the kept files the surface puts its own texture by, for loadRenderTexture() when the
    // game comes back.
    surface->saveRenderTexture();
}

void PaintPageLayer::onExit() {
    // Every other way off the page (a dropped picture, the system ending the game) keeps the
    // drawing too; here nothing can hold the page back.
    if (!keepDrawing(false))
        engine::core::logError(LogCode::FileWriteFailed, kLogTag,
                               "the drawing could not be kept as the page closed");
    // After the keeping, which needs the surface and the page's nodes still at work.
    KOVAS_PageLayer::onExit();
}

bool PaintPageLayer::keepBeforeQuit() {
    // Not kept: the child stays with it on screen, told so, and a later quit tries again.
    return keepDrawing(true);
}

// --- Kept drawings -----------------------------------------------------------------------------

void PaintPageLayer::addDrawingStrip() {
    // Made before the early return below: keepDrawing() needs it even when there is no strip to
    // show.
    kept = KeptDrawings::forTheme(GameManager::sharedInstance()->getKey());
    // The untouched surface counts as kept, so a page opened and left writes nothing.
    keptRevision = choiceRevision = surface->getRevision();
    std::vector<KeptDrawings::Drawing> drawings = kept->list();
    if (drawings.empty()) return;
    const float W = screenSize.width, H = screenSize.height;
    // Between the back button and the pens, along the top: clear of every tool.
    const float margin = H * 0.02f;
    // Where a tool is missing, a fixed share of the window stands in for its edge.
    const float left = backButton ? backButton->getBoundingBox().getMaxX() + margin : H * 0.18f;
    const float right = pensMenu ? pensMenu->getScissorRect().getMinX() - margin : W * 0.85f;
    // The tiles' height and 12 percent over: 224 for tiles of 200 in a window 1000 high.
    const float height = H * DrawingStrip::kTileShare * 1.12f;
    DrawingStrip::Answers answers;
    answers.newPage = [this] { startNewPage(); };
    answers.pick = [this](const KeptDrawings::Drawing& d) { continueDrawing(d); };
    answers.bin = [this](const KeptDrawings::Drawing& d) { askToRemove(d); };
    drawingStrip = DrawingStrip::create(*kept, std::move(drawings),
                                        {left, H - height - margin * 0.5f, right - left, height},
                                        std::move(answers));
    if (!drawingStrip) return;
    addChild(drawingStrip, kToolsZOrder);
    // Looks each frame for the first change since the last choice. Painting moves the revision and
    // folds the strip, while a choice from the strip calls chosen() and so does not.
    schedule(
        [this](float) {
            if (drawingStrip && !drawingStrip->isFolded() &&
                surface->getRevision() != choiceRevision)
                drawingStrip->fold();
        },
        0.f, "foldDrawingStrip");
}

// The picture's place as the surface has it now. It is stored with a kept drawing and given to
// readLayer(), which compares the two, so both must come from here.
engine::core::Rect PaintPageLayer::pictureRect() const {
    return {picturePosition, {pictureSize.width * pictureScale, pictureSize.height * pictureScale}};
}

// Call after startFrom(), so that loading a drawing counts neither as painting nor as something to
// keep. The two numbers part later: keepDrawing() moves `keptRevision` alone, and the strip still
// sees that the child has painted.
void PaintPageLayer::chosen() {
    keptRevision = choiceRevision = surface->getRevision();
}

// True means nothing would be lost: the drawing was kept, has not changed or is empty. False means
// a write failed. `tell` is for the ways out where the child stays to read the message.
bool PaintPageLayer::keepDrawing(bool tell) {
    if (!kept || !surface || surface->getRevision() == keptRevision) return true;
    const std::vector<std::uint8_t> pixels = surface->currentDrawing();
    // Looks at each pixel's alpha, bytes 3, 7, 11 and so on, and stops at the first that is not 0.
    bool drawn = false;
    for (std::size_t i = 3; i < pixels.size() && !drawn; i += 4)
        drawn = pixels[i] != 0;
    // An empty page is nothing to keep; a kept drawing rubbed out stays as it was kept.
    if (!drawn) return true;
    const kovas::KOVAS_PaintHistory* history = surface->getHistory();
    // An empty `drawingId` asks for a new drawing; a set one replaces the files of the drawing
    // being continued.
    std::optional<std::string> id = kept->keep(drawingId, pixels, history->width(),
                                               history->height(), pictureRect(), getScreenshot());
    if (!id) {
        if (tell) showQuestion("drawingNotKept", nullptr);
        return false;
    }
    // Remembered only after success. The next keeping then goes to the same drawing, and after a
    // failure the old revision makes the next call try again.
    drawingId = *id;
    keptRevision = surface->getRevision();
    return true;
}

void PaintPageLayer::startNewPage() {
    const kovas::KOVAS_PaintHistory* history = surface->getHistory();
    // All zero is fully transparent. The size comes from the history, as the surface expects a
    // layer of its own size: 100 x 50 would be 20000 bytes.
    surface->startFrom(std::vector<std::uint8_t>(
        static_cast<std::size_t>(history->width()) * history->height() * 4, 0));
    // Forgetting the id makes the next keeping create a drawing instead of replacing the one shown
    // before.
    drawingId.clear();
    chosen();
}

void PaintPageLayer::continueDrawing(const KeptDrawings::Drawing& drawing) {
    const kovas::KOVAS_PaintHistory* history = surface->getHistory();
    std::vector<std::uint8_t> layer =
        kept->readLayer(drawing, history->width(), history->height(), pictureRect());
    if (layer.empty()) {
        // Set aside by the reader; the others stay on offer.
        if (drawingStrip) drawingStrip->removeDrawing(drawing.id);
        // The strip goes back to its new page tile when a drawing is removed, so the page has to
        // start empty to match it.
        startNewPage();
        return;
    }
    // The layer, then its id, then chosen(): from here on, keeping replaces this drawing, but not
    // before something is painted.
    surface->startFrom(layer);
    drawingId = drawing.id;
    chosen();
}

void PaintPageLayer::askToRemove(const KeptDrawings::Drawing& drawing) {
    // The answer brings only its sender, so the id waits here. After a no it stays behind
    // harmlessly, as the next question overwrites it.
    removalPending = drawing.id;
    showQuestion("deleteKeptDrawing", KOVAS_selector(&PaintPageLayer::messageBox_Remove_result));
}

void PaintPageLayer::messageBox_Remove_result(engine::core::Ref* /*sender*/) {
    // Taken and cleared in one step, so a second answer finds no id and removes nothing.
    const std::string id = std::exchange(removalPending, {});
    // If the files could not all go, the tile stays and the page is left as it is.
    if (id.empty() || !kept->remove(id)) return;
    if (drawingStrip) drawingStrip->removeDrawing(id);
    // A removed drawing that is on the page must be let go; with its id still set, the next
    // keeping would write it back.
    if (id == drawingId) startNewPage();
}

void PaintPageLayer::onEnterForeground() {
    // The other half of onEnterBackground(): a GL context can be lost while the game is away, and
    // the texture's contents with it.
    surface->loadRenderTexture();
}

}  // namespace game
