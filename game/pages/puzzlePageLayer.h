// The puzzle page: the theme's background and living scene, the whole picture as the board,
// the pieces flying out of the centre to random places, dragging them home where they snap in
// with a bell, a hint that rocks a loose piece now and then, and, once the last piece is in,
// the celebration with its balloons, the promotion and the pulsing paint button. The page's own
// listener sees every touch first (fixed priority -1); what it does not claim reaches the
// scene, the buttons and the board. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KOVAS/pages/KOVAS_PageLayer.h"
#include "KOVAS/pages/KOVAS_PositionsObj.h"
#include "engine/skeleton/SkeletonFiles.h"
#include "game/puzzle/ThemeRecut.h"

namespace engine::scene {
class Scene;
}
namespace kovas {
class KOVAS_Button;
class KOVAS_SkeletonNode;
class KOVAS_TouchObject;
class KOVAS_TouchObjectShadow;
}  // namespace kovas

namespace game {

class puzzlePageLayer : public kovas::KOVAS_PageLayer {
  public:
    using Piece = kovas::KOVAS_TouchObjectShadow;
    // Whole seconds that seed the scatter; the wall clock unless a test fixes it.
    using SecondsSource = std::function<std::uint32_t()>;

    static constexpr int kBoardZOrder = 1;
    static constexpr int kPlacedZOrder = 1;
    static constexpr int kButtonZOrder = 2;
    static constexpr int kLooseZOrder = 2;
    static constexpr int kDraggedZOrder = 3;
    static constexpr float kFlyInSeconds = 1.5f;
    static constexpr int kScatterAttempts = 100;
    // A piece snaps home when both its offsets are below this percent of the window height.
    static constexpr float kSnapPercent = 3.f;
    static constexpr int kBalloonZOrder = 90;
    static constexpr float kMusicVolume = 0.3f;
    static constexpr float kMutedMusicVolume = 0.0001f;

    static engine::scene::Scene* scene();
    static puzzlePageLayer* create();
    // Makes the game manager build this page for the puzzle page type.
    static void registerWithGameManager();
    static void setSecondsSource(SecondsSource source);

    ~puzzlePageLayer() override;

    void SetRandomPosition(Piece* piece, int attempt);
    // True when the rectangle overlaps no piece and neither button.
    bool IsValidPosition(const engine::core::Rect& rect) const;
    void endOfDelayTime();

    void buttonIndietroCallback(engine::core::Ref* sender);
    void buttonPaintCallback(engine::core::Ref* sender);
    void pauseBtnBackClick(engine::core::Ref* sender) override;
    void buttonEffectCallback(engine::core::Ref* sender);

    // The first loose piece in list order whose rectangle holds the touch.
    Piece* getPezzo(engine::input::Touch* touch) const;
    // The topmost loose piece whose picture is not transparent under the touch: the one the
    // child sees there, however the scatter overlaps them; null when the finger is on none.
    Piece* pieceSeenAt(engine::core::Vec2 at);
    Piece* getGreaterZorder() const;
    void showHint(float dt);

    // The celebration.
    void showBalloons();
    void startBalloon(engine::core::Ref* sender);
    void balloonPressed(engine::core::Ref* sender);
    void stopHappyMusic();
    // Lowers the celebration tune while the theme's name is said, for the name's length.
    void duckHappyMusicUnderName();
    void startButtonPaintPulse();
    void showAdvPuzzle();

    void onExit() override;

    const std::vector<Piece*>& getPieces() const { return pieces; }
    Piece* getSelectedPiece() const { return selectedPiece; }
    kovas::KOVAS_TouchObject* getBoard() const { return board; }
    kovas::KOVAS_Button* getBackButton() const { return backButton; }
    kovas::KOVAS_Button* getPaintButton() const { return paintButton; }
    const kovas::KOVAS_PositionsObj* getLayoutRecord() const { return layoutRecord.get(); }
    // The balloons still on the page, in the order they were made.
    std::vector<kovas::KOVAS_SkeletonNode*> getBalloons() const;
    // The start delay of each balloon, in the order they were made.
    const std::vector<float>& getBalloonDelays() const { return balloonDelays; }
    bool getPuzzleCompleted() const { return puzzleCompleted; }
    bool getPiecesReady() const { return piecesReady; }
    int getHappyMusicId() const { return happyMusicId; }
    bool getPaintPulseStarted() const { return paintPulseStarted; }
    float getHintInterval() const { return hintInterval; }

  protected:
    puzzlePageLayer();
    bool init() override;

    bool onTouchBegan(engine::input::Touch* touch) override;
    void onTouchMoved(engine::input::Touch* touch) override;
    void onTouchEnded(engine::input::Touch* touch) override;
    void onTouchCancelled(engine::input::Touch* touch) override;
    void onKeyReleased(int keyCode) override;

  private:
    void addBoard();
    void addButtons();
    void addPieces();
    void flyIn();
    void snapHome(Piece* piece);
    // Moves a piece that found no free place off the buttons, below them.
    void moveOffTheButtons(Piece* piece);
    // The back and paint buttons drawn above the loose pieces, so a piece never hides them.
    void raiseButtons();
    // The shown back or paint button under the finger, if any.
    kovas::KOVAS_Button* buttonAt(engine::core::Vec2 at) const;
    // Ends the touch that claimed a piece: the dragged one is left where it is, every piece
    // shows again, and a finished puzzle starts its celebration.
    void endClaimedTouch(bool dropSound);
    // A box opening over the page or the page leaving: the piece in the finger is let go.
    void letGoOfDraggedPiece();
    void addBalloon(int row, int col, int& colour);
    // Plays an effect and keeps its id, so the page can silence what it started as it leaves.
    int playPageEffect(const std::string& file);

    std::vector<Piece*> pieces;  // children of the page, piece 1 first
    Piece* selectedPiece = nullptr;
    engine::core::Vec2 lastTouchLocation;
    std::unique_ptr<kovas::KOVAS_PositionsObj> layoutRecord;
    kovas::KOVAS_TouchObject* board = nullptr;  // a child of the page
    kovas::KOVAS_Button* backButton = nullptr;
    kovas::KOVAS_Button* paintButton = nullptr;
    bool puzzleCompleted = false;
    bool piecesReady = false;
    int pictureSoundId = 0;
    int balloonColumns = 5;
    int balloonRows = 3;
    float balloonReferenceWidth = 577.f;
    float balloonScaleBase = 0.25f;
    float balloonScaleRandom = 0.1f;
    float balloonTimeScaleBase = 0.6f;
    float balloonTimeScaleRandom = 0.15f;
    float balloonDelayBase = 0.5f;
    float balloonDelayRandom = 0.25f;
    float balloonTiltMax = 10.f;
    int happyMusicId = -1;
    // Read with the page, so the celebration's balloons decode nothing when the last piece lands.
    std::shared_ptr<const engine::skeleton::SkeletonFiles> balloonFiles;
    float hintInterval = 5.f;
    bool paintPulseStarted = false;
    // The touch whose drag a box cut short: its remaining events are ignored.
    int abandonedTouchId = -1;
    std::vector<float> balloonDelays;
    std::vector<int> pageSounds;  // the latest effects the page started
    int themeIndex = 0;
    // The theme's picture cut into the grown-up's choice of pieces; none as drawn.
    std::optional<ThemeRecut::Puzzle> recut;
};

}  // namespace game
