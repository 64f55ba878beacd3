// A modal panel over a page: a dimmed full-screen backdrop and the subclass's panel node, which
// drops in with an elastic bounce and leaves with a "boing". While shown it claims every touch
// and takes the Back key from the layer below, handing it back when it leaves. Main thread
// only; the parental gate, the information panel and the pop-ups derive from it.
#pragma once

#include "KOVAS/pages/KOVAS_Layer.h"
#include "KOVAS/touch/KOVAS_Selector.h"

namespace engine::scene {
class Sprite;
}

namespace kovas {

class KOVAS_PanelLayer : public KOVAS_Layer {
  public:
    // The dimmed backdrop, stretched over the window.
    static constexpr const char* kBackdropPicture = "ui_bckgrayalpha.png";

    // Called once with the panel as sender when it leaves the scene.
    void setClosePanelSelector(engine::core::Ref* target, KOVAS_SenderMethod method) {
        closeSelector_ = KOVAS_Selector(target, method);
    }

    virtual void runAnimationOnEnter();
    // Listeners paused, the panel drops out, then it removes itself. Only the first call acts.
    virtual void runCloseAnimationAndRemove();
    bool isClosing() const { return closing_; }
    virtual void onBtnCloseClick(engine::core::Ref* sender);

    virtual engine::core::Vec2 getPositionPanelIn() const { return positionPanelIn; }
    virtual void setPositionPanelIn(const engine::core::Vec2& p) { positionPanelIn = p; }
    virtual engine::core::Vec2 getPositionPanelOut() const { return positionPanelOut; }
    virtual void setPositionPanelOut(const engine::core::Vec2& p) { positionPanelOut = p; }
    virtual float getElasticForceIn() const { return elasticForceIn; }
    virtual void setElasticForceIn(float period) { elasticForceIn = period; }
    virtual bool getEnablePanelAnimationOnEnter() const { return enablePanelAnimationOnEnter; }
    virtual void setEnablePanelAnimationOnEnter(bool e) { enablePanelAnimationOnEnter = e; }
    virtual bool getTurnDownVolume() const { return turnDownVolume; }
    virtual void setTurnDownVolume(bool turnDown) { turnDownVolume = turnDown; }
    virtual bool getEnableBckGray() const { return enableBckGray; }
    virtual void setEnableBckGray(bool e) { enableBckGray = e; }
    virtual bool getEnabledManageKeyBackOnExit() const { return enabledManageKeyBackOnExit; }
    virtual void setEnabledManageKeyBackOnExit(bool e) { enabledManageKeyBackOnExit = e; }

    engine::scene::Node* getPanelNode() const { return panelNode; }
    engine::scene::Sprite* getBckGraySprite() const { return bckGraySprite; }

    bool isModal() const override { return true; }
    void onEnter() override;
    void onExit() override;

  protected:
    KOVAS_PanelLayer() = default;
    bool init() override;
    bool onTouchBegan(engine::input::Touch*) override { return true; }
    void onKeyReleased(int keyCode) override;

    // The subclass's panel: kept here and added to the panel.
    void setPanelNode(engine::scene::Node* node);

    engine::scene::Node* panelNode = nullptr;
    engine::scene::Sprite* bckGraySprite = nullptr;
    engine::core::Vec2 positionPanelIn;
    engine::core::Vec2 positionPanelOut;
    float elasticForceIn = 0.4f;
    bool enablePanelAnimationOnEnter = false;
    bool turnDownVolume = false;
    bool enableBckGray = true;
    bool enabledManageKeyBackOnExit = true;

  private:
    void fadeBackdrop(std::uint8_t opacity);

    KOVAS_Selector closeSelector_;
    bool closing_ = false;
};

}  // namespace kovas
