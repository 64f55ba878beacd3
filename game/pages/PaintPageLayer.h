// The colouring page that follows a solved puzzle: the theme's paint background and outline
// picture on the paint surface, a strip of sixteen pens on the right edge with the rubber
// below it, a tool bar in the lower right corner (brush chooser, the "magic" border switch,
// clear-all and save to the photo gallery), a back button in the upper left corner and undo
// and redo on the left edge (Ctrl+Z and Ctrl+Shift+Z on the desktop). The drawing and its
// history survive the app going to the background. A drawing is kept when the page is left
// with anything drawn; a theme with kept drawings opens with a strip of them across the top,
// a new page chosen. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "KOVAS/pages/KOVAS_PageLayer.h"
#include "KOVAS/touch/KOVAS_Selector.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "game/pages/KeptDrawings.h"

namespace engine::scene {
class Node;
class Sprite;
}  // namespace engine::scene
namespace engine::ui {
class MenuItem;
}
namespace kovas {
class KOVAS_Button;
class KOVAS_MaskedPaintNode;
class KOVAS_NotifyResponse;
class KOVAS_PopButtons;
class KOVAS_PositionsObj;
}  // namespace kovas

namespace game {

class DrawingStrip;
class ScrollableMenu;

class PaintPageLayer : public kovas::KOVAS_PageLayer {
  public:
    static constexpr int kPenCount = 16;
    static constexpr int kRubberTag = 17;
    static constexpr int kFirstPenTag = 9;
    static constexpr int kBackButtonZOrder = 2;
    static constexpr int kToolsZOrder = 3;
    static constexpr const char* kMagicSetting = "MAGIC_BORDER_DISABLED";
    static constexpr const char* kPenSound = "tap2_fase1.mp3";
    static constexpr const char* kMagicSound = "sole.mp3";
    static constexpr float kPenSlideSeconds = 0.5f;
    static constexpr float kIntroSeconds = 3.f;
    static constexpr float kSaveDelaySeconds = 0.5f;

    static PaintPageLayer* create();
    // Makes the game manager build this page for the paint page type.
    static void registerWithGameManager();
    // The brush colour of pen `tag` (1 to 17); white for any other tag.
    static engine::core::Color4B penColor(int tag);

    ~PaintPageLayer() override;

    void buttonIndietroCallback(engine::core::Ref* sender);
    void pauseBtnBackClick(engine::core::Ref* sender) override;
    void selectNewBrush(engine::core::Ref* sender);
    void menuPopupDisplayed(engine::core::Ref* sender);
    void menuPopupHidden(engine::core::Ref* sender);
    void buttonMagicCallback(engine::core::Ref* sender);
    void buttonEraseCallback(engine::core::Ref* sender);
    void messageBox_Erase_result(engine::core::Ref* sender);
    void buttonSaveCallback(engine::core::Ref* sender);
    void buttonUndoCallback(engine::core::Ref* sender);
    void buttonRedoCallback(engine::core::Ref* sender);
    void messageBox_Privacy_OK_result(engine::core::Ref* sender);
    void saveScreenshot();
    // Background, colouring and outline at the window's size, rows top first; none of the
    // tools, pens or boxes.
    engine::render::Image getScreenshot();
    void paintClickCallback(engine::core::Ref* sender);
    void selectedPen(engine::core::Ref* sender, bool playSound);
    void onResponseNotified(kovas::KOVAS_NotifyResponse* response);

    void onEnterBackground() override;
    void onEnterForeground() override;
    void onExit() override;
    bool keepBeforeQuit() override;

    // Keeps the drawing unless nothing is drawn or it is kept as it is; false when it could
    // not be written (logged, and said in a box when `tell`), the drawing staying on screen.
    bool keepDrawing(bool tell);
    // The strip's choices: an empty page, or going on with a kept drawing.
    void startNewPage();
    void continueDrawing(const KeptDrawings::Drawing& drawing);
    void askToRemove(const KeptDrawings::Drawing& drawing);
    void messageBox_Remove_result(engine::core::Ref* sender);
    DrawingStrip* getDrawingStrip() const { return drawingStrip; }
    // The kept drawing on the page, empty for a new one.
    const std::string& getDrawingId() const { return drawingId; }
    int getSelectedTag() const { return selectedTag; }
    kovas::KOVAS_MaskedPaintNode* getSurface() const { return surface; }
    ScrollableMenu* getPensMenu() const { return pensMenu; }
    ScrollableMenu* getEraserMenu() const { return eraserMenu; }
    kovas::KOVAS_PopButtons* getBrushChooser() const { return brushChooser; }
    engine::scene::Node* getToolBar() const { return toolBar; }
    kovas::KOVAS_Button* getMagicButton() const { return magicButton; }
    kovas::KOVAS_Button* getEraseButton() const { return eraseButton; }
    kovas::KOVAS_Button* getSaveButton() const { return saveButton; }
    kovas::KOVAS_Button* getBackButton() const { return backButton; }
    kovas::KOVAS_Button* getUndoButton() const { return undoButton; }
    kovas::KOVAS_Button* getRedoButton() const { return redoButton; }
    engine::scene::Sprite* getMagicOverlay() const { return magicOverlay; }
    float getPictureScale() const { return pictureScale; }
    engine::core::Vec2 getPicturePosition() const { return picturePosition; }
    // The sheet of paper under the picture (null when it could not be made).
    engine::scene::Node* getPaper() const { return paper; }

  protected:
    PaintPageLayer();
    bool init() override;
    void onKeyReleased(int keyCode) override;
    void onShortcutPressed(int keyCode, int modifiers) override;

  private:
    void measurePicture();
    void fitPictureBetweenTools();
    void addSurface();
    void addBackButton();
    void addHistoryButtons();
    // Undo and redo look pressable only while they have something to do.
    void showHistoryState();
    void addToolBar();
    void addBrushChooser();
    // Adds a tool button to the next free slot of the bar; null (logged) when its picture
    // is missing.
    kovas::KOVAS_Button* addTool(kovas::KOVAS_Button* tool, const char* picture);
    void addPens();
    // The pen with `tag` in either strip, or null.
    engine::ui::MenuItem* penWithTag(int tag) const;
    void showQuestion(const char* key, kovas::KOVAS_SenderMethod onYes);
    void addDrawingStrip();
    // What the strip just chose is on the page: painting from here on folds the strip.
    void chosen();
    // Where the outline picture is on the drawing, in its pixels from the bottom left.
    engine::core::Rect pictureRect() const;

    int selectedTag = 0;
    bool stencilSupported = false;
    kovas::KOVAS_MaskedPaintNode* surface = nullptr;  // children of the page from here on
    ScrollableMenu* pensMenu = nullptr;
    ScrollableMenu* eraserMenu = nullptr;
    engine::scene::Node* toolBar = nullptr;
    kovas::KOVAS_PopButtons* brushChooser = nullptr;  // a child of the bar
    kovas::KOVAS_Button* magicButton = nullptr;       // the tools too
    kovas::KOVAS_Button* eraseButton = nullptr;
    kovas::KOVAS_Button* saveButton = nullptr;
    kovas::KOVAS_Button* backButton = nullptr;
    kovas::KOVAS_Button* undoButton = nullptr;
    kovas::KOVAS_Button* redoButton = nullptr;
    engine::scene::Sprite* magicOverlay = nullptr;  // a child of the magic button
    engine::core::RefPtr<engine::scene::Sprite> measureSprite;
    std::unique_ptr<kovas::KOVAS_PositionsObj> positions;
    engine::core::Size pictureSize;
    float pictureScale = 1.f;
    engine::core::Vec2 picturePosition;
    std::optional<KeptDrawings> kept;
    DrawingStrip* drawingStrip = nullptr;
    std::string drawingId;
    std::string removalPending;
    int keptRevision = 0;
    int choiceRevision = 0;
    engine::scene::Node* paper = nullptr;
    float toolSlot = 0.f;
    float toolLift = 0.f;
};

}  // namespace game
