// The one object that knows which of the nine themes the child chose: the theme table, the
// stretched puzzle and paint backgrounds, and the puzzle page's promotion corner. The main page
// sets the theme; the puzzle and paint pages ask here for the theme's pictures. Main thread
// only; created on first use and kept until the process ends.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine::scene {
class Node;
class Sprite;
}  // namespace engine::scene
namespace kovas {
class KOVAS_KidsControlButton2;
}

namespace game {

class PuzzleSelector : public engine::core::Ref {
  public:
    // One row of the theme table. `key` names the theme inside asset names; `sceneKey` names
    // its scene sprites, which differs for the spooky theme ("monster").
    struct ThemeRow {
        int index;
        const char* key;
        const char* sceneKey;
        const char* callbackSuffix;
        const char* puzzleBackground;
        const char* paintBackgroundWide;
        const char* paintBackgroundNarrow;
        const char* advPicture;
    };

    static constexpr int kThemeCount = 9;
    static constexpr int kAdvZOrder = 90;
    static constexpr int kAdvTouchPriority = -128;

    static PuzzleSelector* sharedInstance();
    // Drops the selector so the next sharedInstance() measures the window afresh; tests call
    // it between cases of different window sizes.
    static void destroyInstance();

    // The row of `index`; the dinoland row for every index outside 1 to 8.
    static const ThemeRow& themeRow(int index);

    // Chooses the theme: its row's pictures, the store link, the effect ids cleared. Creates
    // no node.
    void initPuzzleSelector(int index);

    // Each adds its background to `page` at z 0, stretched over the window, and remembers it;
    // null (nothing added) when the picture cannot be loaded.
    engine::scene::Sprite* loadSfondoPuzzle(engine::scene::Node* page);
    engine::scene::Sprite* loadSfondoPaint(engine::scene::Node* page);
    // The paint background for a window of `size`: the 4:3 picture below ratio 1.43.
    const char* paintBackgroundFor(const engine::core::Size& size) const;

    // Adds the promotion button of the theme, 15 % of the window tall, hidden just below the
    // bottom edge, behind the simplified parental gate; null when its picture is missing.
    kovas::KOVAS_KidsControlButton2* loadAdvPuzzle(engine::scene::Node* page);
    // On `node`, 0.1 s later: adv_showed.
    void showAdvPuzzle(engine::scene::Node* node);
    // The promotion button springs up onto the bottom edge with a "boing".
    void adv_showed(engine::core::Ref* sender);
    // The gate was passed: the promoted app's store page.
    void adv_pressed(engine::core::Ref* sender);
    kovas::KOVAS_KidsControlButton2* getAdvButton() const { return advButton; }

    // Builds the living scene of the chosen theme on `page`, over the background that
    // loadSfondoPuzzle put there first: characters and props placed on their painted spots,
    // each reacting to a tap. Builds nothing for an index outside 1 to 9.
    void loadAnimazioni(engine::scene::Node* page);
    // A new random sideways drift for the Christmas snow; the page runs it every 2 s.
    void changeSnowGravity();

    virtual engine::scene::Sprite* getSfondoPuzzle() const { return sfondoPuzzle; }
    virtual void setSfondoPuzzle(engine::scene::Sprite* sprite) { sfondoPuzzle = sprite; }
    virtual engine::scene::Sprite* getSfondoPaint() const { return sfondoPaint; }
    virtual void setSfondoPaint(engine::scene::Sprite* sprite) { sfondoPaint = sprite; }
    virtual const std::string& getLinkAdv() const { return linkAdv; }
    virtual void setLinkAdv(const std::string& link) { linkAdv = link; }

    const engine::core::Size& getScreenSize() const { return screenSize; }
    int getThemeIndex() const { return themeIndex; }
    const ThemeRow& getThemeRow() const { return themeRow(themeIndex); }
    const char* getPuzzleBackgroundName() const { return puzzleBackgroundName; }
    const char* getPaintBackgroundWideName() const { return paintBackgroundWideName; }
    const char* getPaintBackgroundNarrowName() const { return paintBackgroundNarrowName; }
    const char* getAdvPictureName() const { return advPictureName; }
    int getPumpkinEffectId() const { return pumpkinEffectId; }
    void setPumpkinEffectId(int id) { pumpkinEffectId = id; }
    int getWindowsEffectId() const { return windowsEffectId; }
    void setWindowsEffectId(int id) { windowsEffectId = id; }

  private:
    PuzzleSelector();
    engine::scene::Sprite* addStretchedBackground(engine::scene::Node* page,
                                                  const char* picture) const;

    engine::core::Size screenSize;
    int themeIndex = 0;
    const char* puzzleBackgroundName = nullptr;
    const char* paintBackgroundWideName = nullptr;
    const char* paintBackgroundNarrowName = nullptr;
    const char* advPictureName = nullptr;
    kovas::KOVAS_KidsControlButton2* advButton = nullptr;  // a child of the last puzzle page
    int pumpkinEffectId = 0;
    int windowsEffectId = 0;
    engine::scene::Sprite* sfondoPuzzle = nullptr;  // a child of the last puzzle page
    engine::scene::Sprite* sfondoPaint = nullptr;   // a child of the last paint page
    std::string linkAdv;
};

}  // namespace game
