// The one object that knows which of the nine themes the child chose: the theme table, the
// stretched puzzle and paint backgrounds, and the puzzle page's promotion corner. The main page
// sets the theme; the puzzle and paint pages ask here for the theme's pictures. Main thread
// only; created on first use and kept until the process ends.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine::particles {
class ParticleSystem;
}
namespace engine::scene {
class Node;
class Sprite;
}  // namespace engine::scene
namespace kovas {
class KOVAS_KidsControlButton2;
class KOVAS_TouchObject;
}  // namespace kovas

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

    // The row of `index`: the personal theme's for a picture of the child's own (10), the
    // dinoland row for every other index outside 1 to 8.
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

    // The characters' tap callbacks, one per tappable object; the sender is the tapped
    // object. A tap while the object still animates does nothing.
    void pala1Animation_Farm(engine::core::Ref* sender);
    void pala2Animation_Farm(engine::core::Ref* sender);
    void trattoreAnimation_Farm(engine::core::Ref* sender);
    void pulcinoAnimation_Farm(engine::core::Ref* sender);
    void nuvolaAnimation_Farm(engine::core::Ref* sender);
    void galloAnimation_Farm(engine::core::Ref* sender);
    void farfallaAnimation_Farm(engine::core::Ref* sender);
    void bueAnimation_Farm(engine::core::Ref* sender);

    void granchioAnimation_Seabed(engine::core::Ref* sender);
    void bolleAnimation_Seabed(engine::core::Ref* sender);
    void pescePallaAnimation_Seabed(engine::core::Ref* sender);
    void cavalluccioAnimation_Seabed(engine::core::Ref* sender);
    void stellaAnimation_Seabed(engine::core::Ref* sender);

    void stella1Animation_Xmas(engine::core::Ref* sender);
    void stella2Animation_Xmas(engine::core::Ref* sender);
    void stella3Animation_Xmas(engine::core::Ref* sender);
    void paccoBabboxmasAnimation_Xmas(engine::core::Ref* sender);
    void paccoConiglioAnimation_Xmas(engine::core::Ref* sender);
    void slittaAnimation_Xmas(engine::core::Ref* sender);
    void campanelloAnimation_Xmas(engine::core::Ref* sender);

    void soleAnimation_Garden(engine::core::Ref* sender);
    void pulciniAnimation_Garden(engine::core::Ref* sender);
    void galloAnimation_Garden(engine::core::Ref* sender);
    void mulinoAnimation_Garden(engine::core::Ref* sender);
    void alberomeleAnimation_Garden(engine::core::Ref* sender);
    void finestraAnimation_Garden(engine::core::Ref* sender);
    void nuvola1Animation_Garden(engine::core::Ref* sender);
    void nuvola2Animation_Garden(engine::core::Ref* sender);
    void pomodori1Animation_Garden(engine::core::Ref* sender);
    void pomodori2Animation_Garden(engine::core::Ref* sender);
    void carotaAnimation_Garden(engine::core::Ref* sender);

    void serpenteAnimation_Safari(engine::core::Ref* sender);
    void scimmiaAppesaAnimation_Safari(engine::core::Ref* sender);
    void nuvolaAnimation_Safari(engine::core::Ref* sender);
    void elefanteAnimation_Safari(engine::core::Ref* sender);
    void facciaScimmiaAnimation_Safari(engine::core::Ref* sender);
    void pesceAnimation_Safari(engine::core::Ref* sender);

    void stregaAnimation_Monster(engine::core::Ref* sender);
    void nuvoleAnimation_Monster(engine::core::Ref* sender);
    void finestreAnimation_Monster(engine::core::Ref* sender);
    void ragnoAnimation_Monster(engine::core::Ref* sender);
    void mostroVerdeAnimation_Monster(engine::core::Ref* sender);
    void zuccaAnimation_Monster(engine::core::Ref* sender);
    void leccaleccaAnimation_Monster(engine::core::Ref* sender);

    void cavoAnimation_Space(engine::core::Ref* sender);
    void computerAnimation_Space(engine::core::Ref* sender);
    void tvAnimation_Space(engine::core::Ref* sender);
    void tabletAnimation_Space(engine::core::Ref* sender);
    void pozioneAnimation_Space(engine::core::Ref* sender);
    void robotAnimation_Space(engine::core::Ref* sender);

    void serpenteAnimation_Woods(engine::core::Ref* sender);
    void scimmiaAnimation_Woods(engine::core::Ref* sender);
    void farfallaAnimation_Woods(engine::core::Ref* sender);
    void gufoAnimation_Woods(engine::core::Ref* sender);
    void picchioAnimation_Woods(engine::core::Ref* sender);

    void profAction_Dino(engine::core::Ref* sender);
    void uovoAction1_Dino(engine::core::Ref* sender);
    void uovoAction2_Dino(engine::core::Ref* sender);
    void coccoAction_Dino(engine::core::Ref* sender);
    void lucertolaAction_Dino(engine::core::Ref* sender);
    void pterodattiloAction_Dino(engine::core::Ref* sender);
    void endOfPterodattiloAction_Dino(engine::core::Ref* sender);
    void vulcanoAction_Dino(engine::core::Ref* sender);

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

    // The scene's nodes and state, for the callbacks of the same page (and tests).
    engine::particles::ParticleSystem* getSnowEmitter() const { return snowEmitter; }
    kovas::KOVAS_TouchObject* getEggNode() const { return eggNode; }
    kovas::KOVAS_TouchObject* getCoconut1Node() const { return coconut1Node; }
    kovas::KOVAS_TouchObject* getCoconut2Node() const { return coconut2Node; }
    kovas::KOVAS_TouchObject* getLizardNode() const { return lizardNode; }
    engine::scene::Sprite* getLizardLeftEyesNode() const { return lizardLeftEyesNode; }
    engine::scene::Sprite* getLizardRightEyeNode() const { return lizardRightEyeNode; }
    const engine::core::Vec2& getPteroHome() const { return pteroHome; }
    const engine::core::Vec2& getWitchHome() const { return witchHome; }
    const engine::core::Vec2& getCloudsHome() const { return cloudsHome; }
    const engine::core::Vec2& getCloud1Home() const { return cloud1Home; }
    const engine::core::Vec2& getCloud2Home() const { return cloud2Home; }
    bool getLizardVisible() const { return lizardVisible; }
    bool getWindowsOpen() const { return windowsOpen; }
    bool getPumpkinLit() const { return pumpkinLit; }
    bool getApplesShown() const { return applesShown; }
    bool getGardenWindowShown() const { return gardenWindowShown; }

  private:
    PuzzleSelector();
    engine::scene::Sprite* addStretchedBackground(engine::scene::Node* page,
                                                  const char* picture) const;

    // One scene builder per theme, each in the theme's own source file.
    void loadScene_Farm(engine::scene::Node* page);
    void loadScene_Seabed(engine::scene::Node* page);
    void loadScene_Xmas(engine::scene::Node* page);
    void loadScene_Garden(engine::scene::Node* page);
    void loadScene_Safari(engine::scene::Node* page);
    void loadScene_Monster(engine::scene::Node* page);
    void loadScene_Space(engine::scene::Node* page);
    void loadScene_Woods(engine::scene::Node* page);
    void loadScene_Dino(engine::scene::Node* page);
    // The shared shape of the spooky windows and pumpkin: the last sound is cut off and the
    // overlay shown or hidden with the first or the second sound.
    void rememberingToggle(engine::core::Ref* sender, bool& flag, int& effectId,
                           const char* showSound, const char* hideSound);

    engine::core::Size screenSize;
    int themeIndex = 0;
    const char* puzzleBackgroundName = nullptr;
    const char* paintBackgroundWideName = nullptr;
    const char* paintBackgroundNarrowName = nullptr;
    const char* advPictureName = nullptr;
    kovas::KOVAS_KidsControlButton2* advButton = nullptr;  // a child of the last puzzle page
    int pumpkinEffectId = 0;
    int windowsEffectId = 0;
    // The scene of the last puzzle page; each theme sets only its own fields.
    engine::particles::ParticleSystem* snowEmitter = nullptr;
    kovas::KOVAS_TouchObject* eggNode = nullptr;
    kovas::KOVAS_TouchObject* coconut1Node = nullptr;
    kovas::KOVAS_TouchObject* coconut2Node = nullptr;
    kovas::KOVAS_TouchObject* lizardNode = nullptr;
    engine::scene::Sprite* lizardLeftEyesNode = nullptr;
    engine::scene::Sprite* lizardRightEyeNode = nullptr;
    engine::core::Vec2 pteroHome;
    engine::core::Vec2 witchHome;
    engine::core::Vec2 cloudsHome;
    engine::core::Vec2 cloud1Home;
    engine::core::Vec2 cloud2Home;
    bool lizardVisible = false;
    bool windowsOpen = false;
    bool pumpkinLit = false;
    bool applesShown = false;
    bool gardenWindowShown = false;
    engine::scene::Sprite* sfondoPuzzle = nullptr;  // a child of the last puzzle page
    engine::scene::Sprite* sfondoPaint = nullptr;   // a child of the last paint page
    std::string linkAdv;
};

}  // namespace game
