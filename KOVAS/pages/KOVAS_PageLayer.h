// A full-screen page. It changes to the next page through the game manager, usually with the
// curtain that slides up over the screen and away again on the new page, and keeps all input
// locked while a change runs. It hears when the app goes to the background and comes back,
// and gives the promotion feed and the pop-ups their chance when it is made. Main thread only.
#pragma once

#include "KOVAS/pages/KOVAS_Layer.h"

namespace engine::scene {
class Node;
}

namespace kovas {

class KOVAS_PageLayer : public KOVAS_Layer {
  public:
    // Plain integers: 1, 4, 5 and values outside 0..9 give the quick flip.
    enum TransitionTypes {
        TRANSITION_CURTAIN = 0,
        TRANSITION_FLIP_LEFT = 2,
        TRANSITION_SPIN_ZOOM = 3,
        TRANSITION_SLIDE_LEFT = 6,
        TRANSITION_SLIDE_RIGHT = 7,
        TRANSITION_SLIDE_BOTTOM = 8,
        TRANSITION_SLIDE_TOP = 9,
    };

    // The slots of the information panel and the pop-ups a page shows; the panel and the
    // pop-ups are built by their own folders (the main page's info button,
    // KOVAS_PromoBox::showDueBannerOn, KOVAS_VotePopup::showOn).
    static constexpr int kCurtainZOrder = 200;
    static constexpr int kInfoPanelZOrder = 93;
    static constexpr int kInfoPanelTag = 8314;
    static constexpr int kPopupZOrder = 93;
    static constexpr int kVotePopupTag = 8187;
    // The curtain picture is drawn for a screen of this size.
    static constexpr float kCurtainDesignWidth = 1032.f;
    static constexpr float kCurtainDesignHeight = 816.f;
    static constexpr float kCurtainSeconds = 1.f;

    ~KOVAS_PageLayer() override;

    void runScene(int sceneType, bool animateOnEnter, int transition);

    // The maker's web page in the browser, telling it which app sent the visitor.
    virtual void openVelmoraSite();
    virtual void onBtnBackClick(engine::core::Ref* sender);
    // Asked before the game ends at the player's request: keeps what the child made here.
    // False, with the child told, when that could not be kept: the game then goes on.
    virtual bool keepBeforeQuit() { return true; }

    virtual bool getEnablePageLayerAnimationOnEnter() const {
        return enablePageLayerAnimationOnEnter;
    }
    virtual void setEnablePageLayerAnimationOnEnter(bool enable) {
        enablePageLayerAnimationOnEnter = enable;
    }
    virtual bool getManuallyManageKeyBackAndDispatcher() const {
        return manuallyManageKeyBackAndDispatcher;
    }
    virtual void setManuallyManageKeyBackAndDispatcher(bool manual) {
        manuallyManageKeyBackAndDispatcher = manual;
    }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    // The curtain's positions, for the pages' own layout and for tests.
    engine::scene::Node* getTransitionSprite() const { return transitionSprite; }
    engine::core::Vec2 getTransitionScale() const { return transitionScale; }
    engine::core::Vec2 getTransitionStartPos() const { return transitionStartPos; }
    engine::core::Vec2 getTransitionCoverPos() const { return transitionCoverPos; }
    engine::core::Vec2 getTransitionExitPos() const { return transitionExitPos; }

  protected:
    KOVAS_PageLayer() = default;
    bool init() override;
    void onKeyReleased(int keyCode) override;

    void configTransitionScaleAndPosition();
    void endAnimationOnEnter();
    void endAnimationOnExit();

    bool countsAsPopupAction = true;                  // the main page clears it in its constructor
    engine::scene::Node* transitionSprite = nullptr;  // a child while the curtain runs
    engine::core::Vec2 transitionScale;
    engine::core::Vec2 transitionStartPos;
    engine::core::Vec2 transitionCoverPos;
    engine::core::Vec2 transitionExitPos;
    int nextSceneType = 0;
    bool enablePageLayerAnimationOnEnter = false;
    bool manuallyManageKeyBackAndDispatcher = false;

  private:
    void openCurtain();
    void inputOn();
};

}  // namespace kovas
