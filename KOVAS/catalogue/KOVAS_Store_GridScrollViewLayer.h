// The catalogue's icon area: a vertical scroll view holding the sections, each a title bar over
// rows of app icons with their names. A finger that scrolls instead of tapping does not open
// the icon it started on. Main thread only; the panel installs the icons' actions.
#pragma once

#include <vector>

#include "KOVAS/promotion/KOVAS_Store_Config.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace kovas {

class KOVAS_KidsControlButton2;

class KOVAS_Store_GridScrollViewLayer : public engine::ui::ScrollView,
                                        public engine::ui::ScrollViewDelegate {
  public:
    // The picture of a section's title bar.
    static constexpr const char* kSectionPicture = "store_sfondo_section.jpg";

    static constexpr int kElementZOrder = 10;
    // A finger that travels this share of the view height has scrolled, not tapped.
    static constexpr float kScrollShare = 0.1f;
    static constexpr std::size_t kTitleKeep = 13, kTitleLongest = 16;
    // The names are 35 points on the 256-point icon pictures the catalogue is drawn for; other
    // pictures get names of the same drawn size.
    static constexpr float kTitleShare = 35.f / 256.f;

    // A view of the rectangle's size; the panel places it.
    static KOVAS_Store_GridScrollViewLayer* create(const engine::core::Rect& rect,
                                                   Direction direction);

    // Lays out the sections from the top down and shows the top. `config` must outlive the
    // grid: each icon keeps its entry as user data.
    void loadObjects(const KOVAS_Store_Config& config, bool usingDefault);

    // The title bars and icons in layout order; a title bar has no user data.
    virtual const std::vector<KOVAS_KidsControlButton2*>& getImages() const { return images; }
    virtual void setImages(std::vector<KOVAS_KidsControlButton2*> list) {
        images = std::move(list);
    }
    virtual int getObjectsCol() const { return objectsCol; }
    virtual void setObjectsCol(int columns) { objectsCol = columns; }
    virtual float getPercBordoEst() const { return percBordoEst; }
    virtual void setPercBordoEst(float share) { percBordoEst = share; }
    virtual float getPercBordoInt() const { return percBordoInt; }
    virtual void setPercBordoInt(float share) { percBordoInt = share; }
    virtual float getPercSectionTitle() const { return percSectionTitle; }
    virtual void setPercSectionTitle(float share) { percSectionTitle = share; }
    virtual int getCurrentObject() const { return currentObject; }
    virtual void setCurrentObject(int id) { currentObject = id; }

    // The icons' press action: remembers the icon under the scrolling finger.
    void pressedButton(engine::core::Ref* sender);
    KOVAS_KidsControlButton2* getPressedButton() const { return pressed; }

    // Icons per row for a window: 5 when wide, 3 when tall and narrow, 4 when tall and squarer.
    static int columnsFor(const engine::core::Size& window);

    bool onTouchBegan(engine::input::Touch* touch) override;
    void onTouchMoved(engine::input::Touch* touch) override;
    void onTouchEnded(engine::input::Touch* touch) override;
    void onTouchCancelled(engine::input::Touch* touch) override;
    void scrollViewDidScroll(engine::ui::ScrollView*) override {}

  private:
    KOVAS_Store_GridScrollViewLayer() = default;
    bool initWithRect(const engine::core::Rect& rect, Direction direction);
    // Adds at the cursor, measured from the top, and moves it down.
    void addTitleBar(const std::string& title);
    // The icon's button with its title, not yet placed; null without a picture.
    KOVAS_KidsControlButton2* createIcon(const KOVAS_Store_Config::Icon& icon, bool usingDefault);
    void addElement(KOVAS_KidsControlButton2* element, float x, float yFromTop);
    // The scrolling finger has gone: so has the icon it pressed.
    void forget(const engine::input::Touch* touch);

    std::vector<KOVAS_KidsControlButton2*> images;  // children of the container
    std::vector<float> fromTop;                     // each element's y from the top
    int objectsCol = 5;
    float percBordoEst = 0.025f;
    float percBordoInt = 0.2f;
    float percSectionTitle = 0.1f;
    int currentObject = -1;
    KOVAS_KidsControlButton2* pressed = nullptr;  // one of images, while the finger is down
    const engine::input::Touch* tracked = nullptr;
    engine::core::Vec2 touchStart, touchLast;
    float layoutHeight = 0.f;
    float border = 0.f, gap = 0.f, iconW = 0.f;
};

}  // namespace kovas
