// Layout of the icon sections and the finger rules of the icon area.
#include "KOVAS/catalogue/KOVAS_Store_GridScrollViewLayer.h"

#include <algorithm>
#include <cmath>

#include "KOVAS/catalogue/KOVAS_Store_Entry.h"
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "KOVAS/widgets/KOVAS_LabelTTF.h"
#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/NineSliceSprite.h"

namespace kovas {

namespace {

// Stacks title bars and icon rows from the top down and tells a tap on an icon from a scroll.
// During layout, layoutHeight is a cursor measured from the top; heights collect in fromTop,
// parallel to images, and are turned into upward coordinates once the total is known. For touches,
// an icon reports its press first and the scroll view's own touch start then marks the finger as
// tracked. Moving that finger far enough vertically releases the icon, and its end or cancellation
// clears both.
constexpr const char* kLogTag = "store-grid";
// A button with no pressed look: the icons and title bars only take taps.
constexpr enumPressEffect kNoPressedLook = 3;
// Tall windows at least this much longer than wide get three columns.
constexpr float kNarrowRatio = 1.43f;

}  // namespace

KOVAS_Store_GridScrollViewLayer* KOVAS_Store_GridScrollViewLayer::create(
    const engine::core::Rect& rect, Direction direction) {
    auto* grid = new KOVAS_Store_GridScrollViewLayer();
    return engine::core::autoreleasedOrNull(grid, grid->initWithRect(rect, direction));
}

bool KOVAS_Store_GridScrollViewLayer::initWithRect(const engine::core::Rect& rect,
                                                   Direction direction) {
    if (!initWithViewSize(rect.size, nullptr)) return false;
    setDirection(direction);
    setDelegate(this);
    // The count is taken once from the window, not from the view. A different count has to be set
    // before loadObjects, which reads it for the cell width and the rows.
    objectsCol = columnsFor(engine::scene::Director::getInstance().getWinSize());
    return true;
}

int KOVAS_Store_GridScrollViewLayer::columnsFor(const engine::core::Size& window) {
    // 1024 x 768 gives 5 columns; 768 x 1024 has a ratio of 1.33 and gives 4; 1080 x 1920 has 1.78
    // and gives 3. A square window counts as tall and gets 4.
    if (window.width > window.height) return 5;
    return window.height / window.width >= kNarrowRatio ? 3 : 4;
}

// --- Layout -----------------------------------------------------------------------------------

void KOVAS_Store_GridScrollViewLayer::loadObjects(const KOVAS_Store_Config& config,
                                                  bool usingDefault) {
    for (KOVAS_KidsControlButton2* element : images)
        element->removeFromParent();
    images.clear();
    fromTop.clear();
    const engine::core::Size view = getViewSize();
    // With a view 1000 wide, five columns and the default shares, the border is 25, a cell 190,
    // the gap 38 and an icon 152. The first icon's centre is at 25 + 19 + 76 = 120 and the others
    // follow every 190, which leaves half a gap at both ends of the row.
    border = view.width * percBordoEst;
    const float cell = (view.width - 2.f * border) / static_cast<float>(std::max(1, objectsCol));
    gap = cell * percBordoInt;
    iconW = cell - gap;
    layoutHeight = border;

    bool first = true;
    for (const KOVAS_Store_Config::Section& section : config.getSections()) {
        // Only the first section may go without a bar. A later section with an empty title still
        // gets one, which keeps it apart from the icons above.
        if (!(first && section.getDataTitle().empty())) addTitleBar(section.getDataTitle());
        first = false;
        // Icons without a picture take no place, so the rows stay full.
        std::vector<KOVAS_KidsControlButton2*> row;
        for (const KOVAS_Store_Config::Icon& icon : section.getIcons())
            if (KOVAS_KidsControlButton2* button = createIcon(icon, usingDefault))
                row.push_back(button);
        const int columns = std::max(1, objectsCol);
        float rowHeight = 0.f;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const int column = static_cast<int>(i) % columns;
            const float height = row[i]->getBoundingBox().size.height;
            rowHeight = std::max(rowHeight, height);
            const float x = border + 0.5f * gap + 0.5f * iconW + (gap + iconW) * column;
            addElement(row[i], x, layoutHeight + 0.5f * height);
            // The row closes at its last column or at the section's last icon. Without the second
            // case a short row would not move the cursor, and the next section would be laid over
            // it. The tallest icon sets the step, since pictures share a width but not a height.
            if (column == columns - 1 || i + 1 == row.size()) {
                layoutHeight += gap + rowHeight;
                rowHeight = 0.f;
            }
        }
    }

    // Laid out from the top; the container's y grows upwards.
    for (std::size_t i = 0; i < images.size(); ++i)
        images[i]->setPositionY(layoutHeight - fromTop[i]);
    setContainerSize({view.width, layoutHeight});
    jumpToTop();
}

void KOVAS_Store_GridScrollViewLayer::addElement(KOVAS_KidsControlButton2* element, float x,
                                                 float yFromTop) {
    // Only x is final here. The y waits in fromTop until loadObjects knows the full height: an
    // element 100 from the top of a layout 600 high ends at y 500. Both lists must grow together,
    // because they are paired by index.
    element->setPositionX(x);
    images.push_back(element);
    fromTop.push_back(yFromTop);
    addChild(element, kElementZOrder);
}

void KOVAS_Store_GridScrollViewLayer::addTitleBar(const std::string& title) {
    KOVAS_KidsControlButton2* bar = KOVAS_KidsControlButton2::create(kSectionPicture);
    // The cursor has not moved yet, so a section without its bar leaves no empty band.
    if (!bar) {
        engine::core::logWarning(engine::core::LogCode::AssetMissing, kLogTag, kSectionPicture);
        return;
    }
    bar->setEffect(kNoPressedLook);
    const engine::core::Size picture = bar->getContentSize();
    const float scale = getViewSize().height * percSectionTitle / picture.height;
    bar->setScale(scale);
    bar->setAnchorPoint({0.f, 0.5f});
    // The picture stretched over the whole row; the button keeps its own size for taps.
    if (auto* strip = engine::scene::NineSliceSprite::create(kSectionPicture)) {
        strip->setAnchorPoint({0.f, 0.f});
        // The strip is a child of the scaled bar, so its width is divided by the scale: for a row
        // of 950 at scale 0.5 it is 1900 in the bar's own units.
        strip->setPreferredSize({(getViewSize().width - 2.f * border) / scale, picture.height});
        bar->addChild(strip, kElementZOrder);
    }
    if (KOVAS_LabelTTF* label = KOVAS_Store_Entry::createTitle(title, 0.9f * picture.height)) {
        label->setAnchorPoint({0.f, 0.5f});
        label->setPosition(0.2f * picture.width,
                           0.5f * picture.height + label->getVerticalOffset());
        bar->addChild(label, kElementZOrder);
    }
    const float height = picture.height * scale;
    addElement(bar, border, layoutHeight + 0.5f * height);
    layoutHeight += border + height;
}

KOVAS_KidsControlButton2* KOVAS_Store_GridScrollViewLayer::createIcon(
    const KOVAS_Store_Config::Icon& icon, bool usingDefault) {
    KOVAS_KidsControlButton2* button = KOVAS_Store_Entry::createButton(icon, usingDefault, kLogTag);
    if (!button) return nullptr;
    button->setEnableSemplifiedKidsControl(true);
    button->setEffect(kNoPressedLook);
    // The entry lives in the panel's catalogue, which outlives the grid.
    button->setUserData(const_cast<KOVAS_Store_Config::Icon*>(&icon));
    button->setSelectorPressed(
        this, KOVAS_selector(&KOVAS_Store_GridScrollViewLayer::pressedButton), true);
    const engine::core::Size picture = button->getContentSize();
    // Only the width is fitted; the height follows the picture's proportions.
    const float scale = iconW / picture.width;
    button->setScale(scale);
    button->setAnchorPoint({0.5f, 0.5f});
    const std::string title =
        KOVAS_Store_Entry::cutTitle(icon.getDataTitle(), kTitleKeep, kTitleLongest);
    if (KOVAS_LabelTTF* label =
            KOVAS_Store_Entry::createTitle(title, kTitleShare * picture.width)) {
        label->setAnchorPoint({0.5f, 1.f});
        label->setPosition(0.5f * picture.width, -0.025f * picture.height);
        // A name may be as wide as the picture plus one gap, which is a whole cell. The gap is
        // converted to the button's units: 38 at scale 0.5 allows 76 more.
        KOVAS_Store_Entry::fitTitle(label, picture.width + gap / scale);
        button->addChild(label, kElementZOrder);
    }
    return button;
}

// --- Touches ----------------------------------------------------------------------------------

void KOVAS_Store_GridScrollViewLayer::pressedButton(engine::core::Ref* sender) {
    // A second finger's icon is not the scrolling finger's.
    if (tracked || isDragging()) return;
    // This has to come before onTouchBegan accepts the finger, since later presses are ignored. A
    // sender that is no button leaves no icon pressed and the id at -1.
    pressed = dynamic_cast<KOVAS_KidsControlButton2*>(sender);
    currentObject = pressed ? pressed->getIdObject() : -1;
}

bool KOVAS_Store_GridScrollViewLayer::onTouchBegan(engine::input::Touch* touch) {
    if (!ScrollView::onTouchBegan(touch)) return false;
    tracked = touch;
    touchStart = touchLast = touch->getLocation();
    return true;
}

void KOVAS_Store_GridScrollViewLayer::onTouchMoved(engine::input::Touch* touch) {
    if (touch == tracked) {
        touchLast = touch->getLocation();
        // Only vertical travel from the starting point counts: in a view 600 high, more than 60.
        // Releasing the button keeps the lift from opening the icon, and clearing the pointer
        // makes this happen once per touch.
        if (pressed && std::abs(touchLast.y - touchStart.y) > kScrollShare * getViewSize().height) {
            pressed->setIsPressed(false);
            pressed = nullptr;
        }
    }
    ScrollView::onTouchMoved(touch);
}

void KOVAS_Store_GridScrollViewLayer::onTouchEnded(engine::input::Touch* touch) {
    ScrollView::onTouchEnded(touch);
    forget(touch);
}

void KOVAS_Store_GridScrollViewLayer::onTouchCancelled(engine::input::Touch* touch) {
    // Stops the scrolling where it is.
    ScrollView::onTouchCancelled(touch);
    forget(touch);
}

void KOVAS_Store_GridScrollViewLayer::forget(const engine::input::Touch* touch) {
    // Another finger's end must not clear the icon held by the tracked one.
    if (touch != tracked) return;
    tracked = nullptr;
    pressed = nullptr;
    currentObject = -1;
}

}  // namespace kovas
