// Where the running page keeps what a player can touch, and what it shows, read without
// changing anything: the autoplay learns from it where to put its fingers and whether a step
// has happened. Points are in window points (origin bottom-left). Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Geometry.h"

namespace game {

class PageQuery {
  public:
    using Vec2 = engine::core::Vec2;
    enum class Page { None, Splash, Main, Puzzle, Paint };

    // The page of the running scene; None while a transition shows two of them.
    static Page page();
    // Input reaches the page: no page change is running or waiting.
    static bool acceptsInput();
    // A message box or panel is shown over the page (and not on its way out).
    static bool modalShown();
    // A message box or panel is on the page, one on its way out too.
    static bool modalOnPage();
    // The yes or OK button of the message box shown, once it has come to rest.
    static std::optional<Vec2> messageBoxYes();

    // --- Main page ---
    // The middle of theme `theme`'s button (1 to 9), once it has popped in.
    static std::optional<Vec2> themeButton(int theme);
    // Every theme button has popped in.
    static bool themeButtonsShown();
    static std::optional<Vec2> moreGamesButton();
    static std::optional<Vec2> infoButton();
    // The more-games catalogue over the page, and its close button once it has dropped in.
    static bool catalogueShown();
    static std::optional<Vec2> catalogueClose();

    // The information panel over the page, and its close button once it has dropped in.
    static bool infoPanelShown();
    static std::optional<Vec2> infoPanelClose();

    // --- The parental gate, over any page ---
    static bool gateShown();
    // The digit button that answers the gate's sum, once the gate has come to rest.
    static std::optional<Vec2> gateAnswer();

    // --- Puzzle page ---
    struct Piece {
        Vec2 at;
        Vec2 home;
        bool locked = false;
    };
    static std::vector<Piece> pieces();
    static bool piecesReady();
    // The index in pieces() of the piece under the finger, or -1.
    static int selectedPiece();
    static bool puzzleCompleted();
    // The middles of the balloons that a tap would pop now.
    static std::vector<Vec2> poppableBalloons();
    static std::size_t balloonsLeft();
    static std::optional<Vec2> paintButton();

    // --- Puzzle and paint pages ---
    static std::optional<Vec2> backButton();

    // --- Paint page ---
    // The middle of the part of pen `tag` (1 to 16, 17 the rubber) that shows, once the strip
    // rests.
    static std::optional<Vec2> pen(int tag);
    static int selectedPen();
    // The brush shown on the chooser, and choice `tag` (1 or 2) while the row is open.
    static std::optional<Vec2> shownBrush();
    static std::optional<Vec2> brushChoice(int tag);
    static int brushType();
    // The chooser's row is open and still.
    static bool brushRowOpen();
    static bool brushRowMoving();
    static std::optional<Vec2> magicButton();
    static bool magicBorderOn();
    static std::optional<Vec2> eraseButton();
    static std::optional<Vec2> saveButton();
    // Where the outline picture lies on the window.
    static std::optional<engine::core::Rect> picture();
    // Steps the drawing's history holds (strokes, taps, clears).
    static std::size_t paintSteps();
};

}  // namespace game
