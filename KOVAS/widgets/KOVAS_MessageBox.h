// The game's modal message: a dimmed screen and a stretchable panel that drops in from below
// with a bounce, a wrapped white text and none, one or two picture buttons (yes, no). It can
// close by itself after a delay, optionally showing a second message first. While shown it
// claims every touch and takes the Back key from the layer below. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "KOVAS/pages/KOVAS_Layer.h"
#include "KOVAS/platform/KOVAS_Services.h"
#include "KOVAS/touch/KOVAS_Selector.h"
#include "KOVAS/widgets/KOVAS_LabelTTF.h"
#include "engine/scene/NineSliceSprite.h"

namespace kovas {

class KOVAS_Button;

class KOVAS_MessageBox : public KOVAS_Layer {
  public:
    static constexpr int kTag = 8416;
    static constexpr int kZOrder = 103;
    static constexpr const char* kOkPicture = "btnok.png";

    // Picture names may be empty for none; a no picture without a yes picture gives no buttons.
    // Null when the layer cannot be initialised.
    static KOVAS_MessageBox* create(const std::string& text, const std::string& backgroundPicture,
                                    float panelWidthPercent, const std::string& yesPicture,
                                    const std::string& noPicture, float textXPercent,
                                    float textYPercent);
    static KOVAS_MessageBox* create(const std::string& text, const std::string& backgroundPicture,
                                    float panelWidthPercent, const std::string& yesPicture,
                                    const std::string& noPicture);
    static KOVAS_MessageBox* create(const std::string& text, const std::string& backgroundPicture,
                                    float panelWidthPercent);
    static KOVAS_MessageBox* create(const std::string& text, const std::string& backgroundPicture,
                                    float panelWidthPercent, float textXPercent,
                                    float textYPercent);
    // The notice a layer asks for through the game's hooks: "popupmessage.png" at 40 % of the
    // window, timed or with one OK button, closing and timing out to its owner.
    static KOVAS_Layer* createForRequest(const KOVAS_MessageBoxRequest& request);

    virtual void onBtnYesClick(engine::core::Ref* sender);
    virtual void onBtnNoClick(engine::core::Ref* sender);
    virtual bool getClosePanelNeeded() const { return ClosePanelNeeded; }
    virtual void setClosePanelNeeded(bool needed) { ClosePanelNeeded = needed; }
    virtual bool getManageKeyBack() const { return ManageKeyBack; }
    virtual void setManageKeyBack(bool manage) { ManageKeyBack = manage; }

    // Each fires with the box as sender.
    void setYesButtonPressedSelector(engine::core::Ref* target, KOVAS_SenderMethod method);
    void setNoButtonPressedSelector(engine::core::Ref* target, KOVAS_SenderMethod method);
    void setTimeoutSelector(engine::core::Ref* target, KOVAS_SenderMethod method);
    void setClosePanelSelector(engine::core::Ref* target, KOVAS_SenderMethod method);

    void runAnimationOnEnter();
    // Buttons disabled, the panel drops out, the box removes itself. Only the first call acts.
    void runCloseAnimationAndRemove();
    // After `seconds` the box closes, or first shows `timeoutMessage` (then with an OK button
    // when okAfterTimeout, else for 4 more seconds).
    void setAutoCloseDelay(int seconds, const std::optional<std::string>& timeoutMessage,
                           bool okAfterTimeout);
    void closeTimeout();
    // Replaces the text; the layout stays.
    void setMessage(const std::string& text);
    // Shown above (or, without room there, below) `world`, a rectangle in world points, when
    // the middle of the window would cover it; a box already dropping in goes there instead.
    void keepClearOf(const engine::core::Rect& world);

    engine::scene::NineSliceSprite* getPanel() const { return panel; }
    KOVAS_LabelTTF* getLabel() const { return label; }
    // The yes (or OK) button, null when the box has none.
    KOVAS_Button* getYesButton() const { return yesButton; }
    const engine::core::Size& getPanelSize() const { return panelSize; }
    bool isClosing() const { return closing; }

    bool isModal() const override { return true; }
    void onEnter() override;
    void onExit() override;

  protected:
    bool onTouchBegan(engine::input::Touch*) override { return true; }
    void onKeyReleased(int keyCode) override;

  private:
    KOVAS_MessageBox() = default;
    bool initWithText(const std::string& text, const std::string& backgroundPicture,
                      float panelWidthPercent, const std::string& yesPicture,
                      const std::string& noPicture, float textXPercent, float textYPercent);
    void applyPanelSize(const engine::core::Size& size);
    void placeLabel();
    // Grows the panel by the button's height and sets it centred below the text, the label
    // moved up to make room; the row height also places a no button beside it.
    float addYesButton(KOVAS_Button* yes);

    engine::scene::NineSliceSprite* panel = nullptr;  // a child of the box
    engine::core::Vec2 shownPosition;
    engine::core::Vec2 hiddenPosition;
    KOVAS_Selector yesCallback, noCallback, timeoutCallback, closePanelCallback;
    std::string backgroundPicture;
    std::string yesPicture;
    std::string noPicture;
    std::string text;
    std::optional<std::string> timeoutMessage;
    float panelWidthPercent = 0.f;
    bool okAfterTimeout = false;
    KOVAS_LabelTTF* label = nullptr;    // a child of the panel
    KOVAS_Button* yesButton = nullptr;  // a child of the panel
    engine::core::Size panelSize;
    float textXPercent = 50.f, textYPercent = 50.f;
    bool ClosePanelNeeded = false;
    bool ManageKeyBack = false;
    bool closing = false;
};

}  // namespace kovas
