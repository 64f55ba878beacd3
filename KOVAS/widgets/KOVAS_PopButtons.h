// A compact chooser: one button shows the current choice, and tapping it pops a row of the
// alternatives out of it, one after another with a springy scale and a "pop". Tapping an
// alternative makes it the current choice (the shown picture cross-fades), tells the owner and
// folds the row back in. Taps while the row moves are ignored. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "KOVAS/touch/KOVAS_Selector.h"
#include "engine/scene/Node.h"

namespace kovas {

class KOVAS_Button;

// Plain integers: the side towards which the row pops out.
enum KOVAS_CardinalDirection : int {
    KOVAS_CardinalDirection_North = 0,
    KOVAS_CardinalDirection_South = 1,
    KOVAS_CardinalDirection_West = 2,
    KOVAS_CardinalDirection_East = 3,
};

class KOVAS_PopButtons : public engine::scene::Node {
  public:
    static constexpr int kAnimationTag = 1345123;
    static constexpr const char* kPopSound = "pop.mp3";
    static constexpr float kPopOutSeconds = 0.3f;
    static constexpr float kPopOutStagger = 0.1f;
    static constexpr float kFoldSeconds = 0.2f;
    static constexpr float kElasticPeriod = 0.5f;
    static constexpr float kCrossFadeSeconds = 0.5f;

    static KOVAS_PopButtons* create();
    ~KOVAS_PopButtons() override;

    // One alternative and its shown button. Null or empty pressed pictures mean the normal one;
    // the disabled picture is accepted for the buttons' sake but a button has no disabled look.
    // An alternative whose picture cannot be loaded is left out, with a log line.
    void addButton(const char* activeNormal, const char* activePressed, const char* popNormal,
                   const char* popPressed, const char* disabled, int tag);
    void addButton(const char* normal, const char* pressed, const char* disabled, int tag);

    void setDirection(KOVAS_CardinalDirection direction);
    KOVAS_CardinalDirection getDirection() const { return direction; }
    // The gap between buttons in percent of their extent along the row; used at the next layout.
    void setPadding(float percent) { padding = percent; }

    // Each fires with the current shown button as sender.
    void setSelectorChangeActiveButton(engine::core::Ref* target, KOVAS_SenderMethod method);
    void setSelectorMenuDisplayed(engine::core::Ref* target, KOVAS_SenderMethod method);
    void setSelectorMenuHidden(engine::core::Ref* target, KOVAS_SenderMethod method);

    // Makes the alternative's shown button current; true when the choice changed.
    bool setActiveButton(KOVAS_Button* popButton);
    // False when refused because the row is moving.
    bool showPopButtons();
    bool hidePopButtons();
    bool isAnitionRunning() const;

    void onBtnActiveClick(engine::core::Ref* sender);
    void onBtnPopClick(engine::core::Ref* sender);
    void playEffect();
    void setupButtonPosition();

    virtual bool getMenuVisible() const { return MenuVisible; }
    virtual bool getEnabled() const { return Enabled; }
    virtual void setEnabled(bool enabled) { Enabled = enabled; }

    void onEnter() override;

    const std::vector<KOVAS_Button*>& getPopButtons() const { return popButtons; }
    const std::vector<KOVAS_Button*>& getActiveButtons() const { return activeButtons; }
    KOVAS_Button* getActiveButton() const { return activeButton; }

  protected:
    KOVAS_PopButtons() = default;

  private:
    // Children of the menu; the lists only point at them.
    std::vector<KOVAS_Button*> popButtons;
    std::vector<KOVAS_Button*> activeButtons;
    KOVAS_Button* activeButton = nullptr;
    float padding = 2.f;
    KOVAS_Selector changeActiveButtonCallback, menuDisplayedCallback, menuHiddenCallback;
    KOVAS_CardinalDirection direction = KOVAS_CardinalDirection_North;
    bool MenuVisible = false;
    bool Enabled = true;
};

}  // namespace kovas
