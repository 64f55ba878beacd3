// Reads the running page's nodes: their kinds, their places on the window and the state the
// page keeps about them. Nothing here changes a node.
#include "game/app/PageQuery.h"

#include <algorithm>

#include "KOVAS/catalogue/KOVAS_Store_Panel.h"
#include "KOVAS/colouring/KOVAS_MaskedPaintNode.h"
#include "KOVAS/colouring/KOVAS_PaintHistory.h"
#include "KOVAS/information/KOVAS_InfoLayer.h"
#include "KOVAS/pages/KOVAS_PanelLayer.h"
#include "KOVAS/pages/KOVAS_Splash.h"
#include "KOVAS/touch/KOVAS_SkeletonNode.h"
#include "KOVAS/touch/KOVAS_TouchObjectShadow.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "KOVAS/widgets/KOVAS_KidsControlPopUp.h"
#include "KOVAS/widgets/KOVAS_MessageBox.h"
#include "KOVAS/widgets/KOVAS_PopButtons.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/pages/PaintPageLayer.h"
#include "game/pages/ScrollableMenu.h"
#include "game/pages/mainPageLayer.h"
#include "game/pages/puzzlePageLayer.h"

namespace game {

namespace {

using engine::core::Rect;
using engine::core::Vec2;
using engine::scene::Director;
using engine::scene::Node;

// The page is taken to be the running scene's first child; its other children are not looked at.
// Null when no scene runs or the scene is empty.
Node* pageNode() {
    engine::scene::Scene* scene = Director::getInstance().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

// Null both when there is no page and when it is of another kind, since dynamic_cast passes null
// through. One check in each query therefore covers both cases.
template <typename T>
T* pageAs() {
    return dynamic_cast<T*>(pageNode());
}

// The node's content as a box on the window.
Rect worldBox(const Node* node) {
    return node->getNodeToWorldAffineTransform().apply(Rect(Vec2(), node->getContentSize()));
}

// A node is hidden by any hidden ancestor, so the whole chain is walked. A null node counts as
// shown; callers test for null first.
bool shown(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Nothing is moving the node or the nodes it lies on, up to the page.
bool still(const Node* node) {
    // The page itself is left out of the test, so an action running on the page does not make its
    // nodes count as moving. A null node counts as still.
    const Node* page = pageNode();
    for (; node && node != page; node = node->getParent())
        if (node->getNumberOfRunningActions() > 0) return false;
    return true;
}

// Needed refuses a node while it or a parent below the page runs an action; Moving skips that test
// and takes the position of this moment.
enum class Rest { Needed, Moving };

// The middle of a node that a tap can reach now; most are tapped once they have come to rest,
// a node that never stops (a pulsing button) wherever it is.
std::optional<Vec2> middleOf(const Node* node, Rest rest = Rest::Needed) {
    // The null test has to come first: shown() and still() both say true for null, and worldBox()
    // dereferences the node. Callers rely on this and pass getters' results straight in.
    if (!node || !shown(node) || (rest == Rest::Needed && !still(node))) return std::nullopt;
    const Rect box = worldBox(node);
    // A box without area has nothing to hit, so it gives no point.
    if (box.size.width <= 0.f || box.size.height <= 0.f) return std::nullopt;
    return Vec2(box.getMidX(), box.getMidY());
}

// The page's child of kind T that is not on its way out, or null.
template <typename T>
T* openModal(const Node* page) {
    // The first match in child order wins, and classes derived from T match too. A modal that is
    // closing is passed over, so a newer one of the same kind behind it in the list is still
    // found.
    if (!page) return nullptr;
    for (Node* child : page->getChildren())
        if (auto* modal = dynamic_cast<T*>(child))
            if (!modal->isClosing()) return modal;
    return nullptr;
}

}  // namespace

// Works by the page's class. With no page every cast gives null and the answer falls through to
// None, as it does for a page of a kind not listed here.
PageQuery::Page PageQuery::page() {
    Node* node = pageNode();
    if (dynamic_cast<kovas::KOVAS_Splash*>(node)) return Page::Splash;
    if (dynamic_cast<mainPageLayer*>(node)) return Page::Main;
    if (dynamic_cast<puzzlePageLayer*>(node)) return Page::Puzzle;
    if (dynamic_cast<PaintPageLayer*>(node)) return Page::Paint;
    return Page::None;
}

// All three have to hold: the dispatcher delivers events, no scene is waiting to replace this one,
// and the page is one that page() knows. A message box does not matter here; ask modalShown() for
// that.
bool PageQuery::acceptsInput() {
    Director& director = Director::getInstance();
    return director.getEventDispatcher().isEnabled() && !director.hasPendingScene() &&
           page() != Page::None;
}

// Differs from modalOnPage() while a box or panel is leaving: during its closing this says false
// and modalOnPage() still says true, until the node is gone from the page.
bool PageQuery::modalShown() {
    const Node* page = pageNode();
    if (!page) return false;
    for (Node* child : page->getChildren()) {
        if (auto* box = dynamic_cast<kovas::KOVAS_MessageBox*>(child); box && !box->isClosing())
            return true;
        if (auto* panel = dynamic_cast<kovas::KOVAS_PanelLayer*>(child);
            panel && !panel->isClosing())
            return true;
    }
    return false;
}

// No isClosing() test here, so a caller can wait until the page is really clear of boxes and
// panels.
bool PageQuery::modalOnPage() {
    const Node* page = pageNode();
    if (!page) return false;
    return std::any_of(page->getChildren().begin(), page->getChildren().end(), [](Node* child) {
        return dynamic_cast<kovas::KOVAS_MessageBox*>(child) ||
               dynamic_cast<kovas::KOVAS_PanelLayer*>(child);
    });
}

std::optional<Vec2> PageQuery::messageBoxYes() {
    kovas::KOVAS_MessageBox* box = openModal<kovas::KOVAS_MessageBox>(pageNode());
    return box ? middleOf(box->getYesButton()) : std::nullopt;
}

// Buttons are found by tag, which holds the theme's number. The search ends at the first match, so
// a button that is hidden or still moving gives nothing, just like a theme without a button.
std::optional<Vec2> PageQuery::themeButton(int theme) {
    auto* main = pageAs<mainPageLayer>();
    if (!main) return std::nullopt;
    for (kovas::KOVAS_Button* button : main->getMenuButtons())
        if (button->getTag() == theme) return middleOf(button);
    return std::nullopt;
}

// all_of is true for an empty list, so without the emptiness test a page that has no buttons yet
// would count as ready.
bool PageQuery::themeButtonsShown() {
    auto* main = pageAs<mainPageLayer>();
    if (!main || main->getMenuButtons().empty()) return false;
    return std::all_of(main->getMenuButtons().begin(), main->getMenuButtons().end(),
                       [](kovas::KOVAS_Button* button) { return middleOf(button).has_value(); });
}

std::optional<Vec2> PageQuery::moreGamesButton() {
    auto* main = pageAs<mainPageLayer>();
    return main ? middleOf(main->getMoreGamesButton()) : std::nullopt;
}

std::optional<Vec2> PageQuery::infoButton() {
    auto* main = pageAs<mainPageLayer>();
    return main ? middleOf(main->getInfoButton()) : std::nullopt;
}

// The panel counts as shown from the moment it is on the page, while catalogueClose() gives no
// point until the button has stopped moving. In between, this is true and the button is absent.
bool PageQuery::catalogueShown() {
    return openModal<kovas::KOVAS_Store_Panel>(pageNode()) != nullptr;
}

std::optional<Vec2> PageQuery::catalogueClose() {
    auto* catalogue = openModal<kovas::KOVAS_Store_Panel>(pageNode());
    return catalogue ? middleOf(catalogue->getCloseButton()) : std::nullopt;
}

bool PageQuery::infoPanelShown() {
    return openModal<kovas::KOVAS_InfoLayer>(pageNode()) != nullptr;
}

std::optional<Vec2> PageQuery::infoPanelClose() {
    auto* panel = openModal<kovas::KOVAS_InfoLayer>(pageNode());
    return panel ? middleOf(panel->getCloseButton()) : std::nullopt;
}

bool PageQuery::gateShown() {
    return openModal<kovas::KOVAS_KidsControlPopUp>(pageNode()) != nullptr;
}

// The gate's digit buttons carry their digit as tag, so the answer itself is the key: an answer of
// 7 looks up the child tagged 7. If no child has that tag, middleOf() gets null and gives nothing.
std::optional<Vec2> PageQuery::gateAnswer() {
    auto* gate = openModal<kovas::KOVAS_KidsControlPopUp>(pageNode());
    if (!gate || !gate->getPanelNode() || !still(gate->getPanelNode())) return std::nullopt;
    return middleOf(gate->getPanelNode()->getChildByTag(gate->getAnswer()));
}

// The list keeps the order of the page's own pieces, which is what makes selectedPiece() usable as
// an index into it. The entries are copies and do not follow later moves. Empty on other pages.
std::vector<PageQuery::Piece> PageQuery::pieces() {
    std::vector<Piece> out;
    if (auto* puzzle = pageAs<puzzlePageLayer>())
        for (const puzzlePageLayer::Piece* piece : puzzle->getPieces())
            out.push_back({piece->getPosition(), piece->getFinalPosition(), piece->getLocked()});
    return out;
}

bool PageQuery::piecesReady() {
    auto* puzzle = pageAs<puzzlePageLayer>();
    return puzzle && puzzle->getPiecesReady();
}

// The index comes from the pointer's place in the page's list: the third piece gives 2. No piece
// held, a held piece that is not in the list, and another page all give -1.
int PageQuery::selectedPiece() {
    auto* puzzle = pageAs<puzzlePageLayer>();
    if (!puzzle || !puzzle->getSelectedPiece()) return -1;
    const auto& all = puzzle->getPieces();
    const auto found = std::find(all.begin(), all.end(), puzzle->getSelectedPiece());
    return found == all.end() ? -1 : static_cast<int>(found - all.begin());
}

bool PageQuery::puzzleCompleted() {
    auto* puzzle = pageAs<puzzlePageLayer>();
    return puzzle && puzzle->getPuzzleCompleted();
}

// A balloon that is disabled or has no skeleton is left out, so this list can be shorter than
// balloonsLeft(), which counts them all.
std::vector<Vec2> PageQuery::poppableBalloons() {
    std::vector<Vec2> out;
    if (auto* puzzle = pageAs<puzzlePageLayer>())
        for (kovas::KOVAS_SkeletonNode* balloon : puzzle->getBalloons()) {
            if (!balloon->getEnabled() || !balloon->getSkeleton()) continue;
            // The bounds come from the skeleton's current pose and lie in the balloon's own space,
            // so their middle is converted to window points before it is handed out.
            const Rect box = balloon->getSkeleton()->getSkeletonBounds();
            out.push_back(balloon->convertToWorldSpace({box.getMidX(), box.getMidY()}));
        }
    return out;
}

std::size_t PageQuery::balloonsLeft() {
    auto* puzzle = pageAs<puzzlePageLayer>();
    return puzzle ? puzzle->getBalloons().size() : 0;
}

// Asks for Rest::Moving because this button may keep running an action; with the default it could
// be refused for as long as the action lasts.
std::optional<Vec2> PageQuery::paintButton() {
    auto* puzzle = pageAs<puzzlePageLayer>();
    return puzzle ? middleOf(puzzle->getPaintButton(), Rest::Moving) : std::nullopt;
}

// The two pages exclude each other, so at most one branch applies; the main and splash pages give
// nothing.
std::optional<Vec2> PageQuery::backButton() {
    if (auto* puzzle = pageAs<puzzlePageLayer>()) return middleOf(puzzle->getBackButton());
    if (auto* paint = pageAs<PaintPageLayer>()) return middleOf(paint->getBackButton());
    return std::nullopt;
}

// Looks through the pens' strip first, then the rubber's, and takes the first item with this tag.
// Does not use middleOf(), since the middle of a pen that is partly scrolled away may lie where
// taps do not land.
std::optional<Vec2> PageQuery::pen(int tag) {
    auto* paint = pageAs<PaintPageLayer>();
    if (!paint) return std::nullopt;
    for (ScrollableMenu* menu : {paint->getPensMenu(), paint->getEraserMenu()}) {
        Node* item = menu ? menu->getChildByTag(tag) : nullptr;
        if (!item) continue;
        // A moving strip ends the search: the item was found, but its place is about to change.
        if (!still(menu)) return std::nullopt;
        // Only the part inside the window and the strip's visible area takes taps.
        const Rect box = worldBox(item);
        const Rect area = menu->getScissorRect();
        const engine::core::Size& window = Director::getInstance().getWinSize();
        // Cuts the item to the strip's area, and sideways to the window as well. With an item from
        // 300 to 380, an area from 0 to 340 and a window 1024 wide, left is 300 and right 340, so
        // the point is x = 320; the item's own middle, 340, would sit on the edge.
        const float left = std::max({box.getMinX(), area.getMinX(), 0.f});
        const float right = std::min({box.getMaxX(), area.getMaxX(), window.width});
        const float bottom = std::max(box.getMinY(), area.getMinY());
        const float top = std::min(box.getMaxY(), area.getMaxY());
        // Scrolled out completely, the cut has no width or height left: an item from 400 to 480
        // with the area ending at 340 gives left 400 and right 340.
        if (right <= left || top <= bottom) return std::nullopt;
        return Vec2((left + right) / 2.f, (bottom + top) / 2.f);
    }
    return std::nullopt;
}

// Gives 0 away from the paint page, outside the range of pen tags.
int PageQuery::selectedPen() {
    auto* paint = pageAs<PaintPageLayer>();
    return paint ? paint->getSelectedTag() : 0;
}

std::optional<Vec2> PageQuery::shownBrush() {
    auto* paint = pageAs<PaintPageLayer>();
    if (!paint || !paint->getBrushChooser()) return std::nullopt;
    return middleOf(paint->getBrushChooser()->getActiveButton());
}

// Choices are given out while the row is open and at rest, so a caller first taps shownBrush() and
// then waits for brushRowOpen().
std::optional<Vec2> PageQuery::brushChoice(int tag) {
    auto* paint = pageAs<PaintPageLayer>();
    if (!paint || !paint->getBrushChooser() || !brushRowOpen()) return std::nullopt;
    for (kovas::KOVAS_Button* choice : paint->getBrushChooser()->getPopButtons())
        if (choice->getTag() == tag) return middleOf(choice);
    return std::nullopt;
}

// The brush in use is the tag of the chooser's active button; 0 stands for no paint page, no
// chooser or no active button.
int PageQuery::brushType() {
    auto* paint = pageAs<PaintPageLayer>();
    if (!paint || !paint->getBrushChooser() || !paint->getBrushChooser()->getActiveButton())
        return 0;
    return paint->getBrushChooser()->getActiveButton()->getTag();
}

// While the row slides, this is false and brushRowMoving() true, whichever way it goes. Both false
// means closed and at rest, or no chooser at all.
bool PageQuery::brushRowOpen() {
    auto* paint = pageAs<PaintPageLayer>();
    return paint && paint->getBrushChooser() && paint->getBrushChooser()->getMenuVisible() &&
           !brushRowMoving();
}

bool PageQuery::brushRowMoving() {
    auto* paint = pageAs<PaintPageLayer>();
    return paint && paint->getBrushChooser() && paint->getBrushChooser()->isAnitionRunning();
}

std::optional<Vec2> PageQuery::magicButton() {
    auto* paint = pageAs<PaintPageLayer>();
    return paint ? middleOf(paint->getMagicButton()) : std::nullopt;
}

bool PageQuery::magicBorderOn() {
    auto* paint = pageAs<PaintPageLayer>();
    return paint && paint->getSurface() &&
           paint->getSurface()->getPaintModality() == kovas::PaintModalityBorder;
}

std::optional<Vec2> PageQuery::eraseButton() {
    auto* paint = pageAs<PaintPageLayer>();
    return paint ? middleOf(paint->getEraseButton()) : std::nullopt;
}

std::optional<Vec2> PageQuery::saveButton() {
    auto* paint = pageAs<PaintPageLayer>();
    return paint ? middleOf(paint->getSaveButton()) : std::nullopt;
}

// Unlike the button queries this asks neither for rest nor for visibility, so the box is wherever
// the sprite is at this moment.
std::optional<Rect> PageQuery::picture() {
    auto* paint = pageAs<PaintPageLayer>();
    if (!paint || !paint->getSurface() || !paint->getSurface()->getPictureSprite())
        return std::nullopt;
    return worldBox(paint->getSurface()->getPictureSprite());
}

// Counts the steps that can be undone, so the number falls again after an undo. 0 also stands for
// a page without a surface or history.
std::size_t PageQuery::paintSteps() {
    auto* paint = pageAs<PaintPageLayer>();
    if (!paint || !paint->getSurface() || !paint->getSurface()->getHistory()) return 0;
    return paint->getSurface()->getHistory()->undoCount();
}

}  // namespace game
