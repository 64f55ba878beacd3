// The app's home page: the background, the localised title, one button per theme laid out from
// "MenuButtonsPos.xml", a promotion button rolling in from the right, the side bar with the
// maker's logo and the information button, and the more-games tab. A theme button opens that
// theme's puzzle page behind the curtain; Back asks whether to quit. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "KOVAS/pages/KOVAS_PageLayer.h"
#include "game/pages/MenuButtonPosObj.h"

namespace engine::scene {
class Sprite;
}
namespace kovas {
class KOVAS_Button;
class KOVAS_KidsControlButton2;
}  // namespace kovas

namespace game {

class mainPageLayer : public kovas::KOVAS_PageLayer {
  public:
    static constexpr const char* kPositionsFile = "MenuButtonsPos.xml";
    static constexpr int kMenuButtonZOrder = 1;
    static constexpr float kFirstPopIn = 0.8f;
    static constexpr float kPopInStep = 0.15f;
    static constexpr float kAdvReplaceSeconds = 18.f;
    // The background picture's size, used as the design space should the picture be missing.
    static constexpr float kDesignWidth = 1024.f, kDesignHeight = 768.f;

    static mainPageLayer* create();
    // Makes the game manager build this page for the main page type.
    static void registerWithGameManager();
    // The next main page to enter opens theme `index` at once, as if its button had been
    // released (the desktop's --theme); 0 switches that off.
    static void setStartTheme(int index);

    // The share of the window height a theme button of size factor 1 takes: 0.2 on 4:3,
    // 0.23 on 16:10, 0.24 on anything wider.
    static float buttonHeightShare(const engine::core::Size& window);

    ~mainPageLayer() override;

    void onEnter() override;

    void animationIn();
    void loadButtonPositions();
    void stesuraBottoni();
    void refreshButtonStatus();
    void playSoundMainButton();

    void menuButtonRelease(engine::core::Ref* sender);
    // The theme becomes the game manager's key and the selector's theme; its puzzle page
    // comes behind the curtain.
    void chooseTheme(int index);
    void btnPuzzleAdvClick(engine::core::Ref* sender);
    void altriGiochiButtonPressed(engine::core::Ref* sender);
    void logoClick(engine::core::Ref* sender);
    void infoButtonPressed(engine::core::Ref* sender);
    void onMoreGamesSettingsChanged(engine::core::Ref* sender);
    void updateAndReplaceAdv(float elapsed);

    engine::scene::Sprite* getBackgroundSprite() const { return backgroundSprite; }
    engine::scene::Sprite* getBarSprite() const { return barSprite; }
    kovas::KOVAS_Button* getMoreGamesButton() const { return moreGamesButton; }
    kovas::KOVAS_KidsControlButton2* getInfoButton() const { return infoButton; }
    kovas::KOVAS_KidsControlButton2* getAdvPuzzleButton() const { return advPuzzleButton; }
    kovas::KOVAS_Button* getAdvPlaceholder() const { return advPlaceholder; }
    const MenuButtonPosObj::List& getButtonPositions() const { return buttonPositions; }
    const std::vector<kovas::KOVAS_Button*>& getMenuButtons() const { return menuButtons; }

  protected:
    mainPageLayer();
    bool init() override;
    void onKeyReleased(int keyCode) override;

  private:
    void addTitle();
    void addAdvPuzzleButton();
    void addSideBar();
    void addMoreGamesButton();
    void measureAdvSlot();
    void showExitQuestion();
    void openInfoPanel();
    void openCatalogue();

    engine::scene::Sprite* backgroundSprite = nullptr;
    engine::scene::Sprite* barSprite = nullptr;
    kovas::KOVAS_Button* moreGamesButton = nullptr;
    kovas::KOVAS_KidsControlButton2* infoButton = nullptr;  // a child of the bar
    kovas::KOVAS_KidsControlButton2* advPuzzleButton = nullptr;
    kovas::KOVAS_Button* advPlaceholder = nullptr;  // a child of moreGamesButton
    MenuButtonPosObj::List buttonPositions;
    std::vector<kovas::KOVAS_Button*> menuButtons;  // children of the page
    engine::core::Vec2 advImagePosition;
    float advImageScale = 1.f;
    engine::core::Size designSize{kDesignWidth, kDesignHeight};
};

}  // namespace game
