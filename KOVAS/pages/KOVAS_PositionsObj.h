// One puzzle's layout as its "N-ipad-normal.xml" file gives it: where each piece's picture sits
// inside the whole picture, where the whole picture sits, and how large and how far up the
// picture is drawn on the puzzle and paint pages for the window's shape. Read once, when a page
// is built; the page that builds it owns it. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace kovas {

class KOVAS_PositionsObj {
  public:
    using Vec2 = engine::core::Vec2;

    // The layout file of theme `index`, for the director's window. A file that is missing or
    // not XML leaves every value at 0 and no pieces, with a log line naming the file.
    explicit KOVAS_PositionsObj(int index);
    // An empty layout, for a puzzle the game makes itself and fills in through the setters.
    KOVAS_PositionsObj() = default;
    KOVAS_PositionsObj(int index, const engine::core::Size& window);

    // "3-ipad-normal.xml" for theme 3.
    static std::string fileNameFor(int index);
    // The scale element a window of `window` uses: below 1.43 the 4:3 one, below 1.69 the
    // 16:10 one, otherwise the 16:9 one; portrait windows like their landscape twins.
    static const char* scaleElementFor(const engine::core::Size& window);

    virtual Vec2 getFinalPosition() const { return FinalPosition; }
    virtual void setFinalPosition(const Vec2& position) { FinalPosition = position; }
    virtual Vec2 getInitialPosition() const { return InitialPosition; }
    virtual void setInitialPosition(const Vec2& position) { InitialPosition = position; }
    virtual float getPuzzleScale() const { return PuzzleScale; }
    virtual void setPuzzleScale(float scale) { PuzzleScale = scale; }
    virtual float getPaintScale() const { return PaintScale; }
    virtual void setPaintScale(float scale) { PaintScale = scale; }
    virtual std::vector<Vec2> getPositions() const { return Positions; }
    virtual void setPositions(const std::vector<Vec2>& positions) { Positions = positions; }
    virtual int getPuzzleOffsetY() const { return PuzzleOffsetY; }
    virtual void setPuzzleOffsetY(int offset) { PuzzleOffsetY = offset; }
    virtual int getPaintOffsetY() const { return PaintOffsetY; }
    virtual void setPaintOffsetY(int offset) { PaintOffsetY = offset; }
    virtual int getPuzzleBackgroundID() const { return PuzzleBackgroundID; }
    virtual void setPuzzleBackgroundID(int id) { PuzzleBackgroundID = id; }

    // False when the file was missing or could not be parsed.
    bool isLoaded() const { return loaded_; }

  private:
    void read(std::string_view xml, const std::string& source, const engine::core::Size& window);

    Vec2 FinalPosition;
    Vec2 InitialPosition;
    float PuzzleScale = 0.f;
    float PaintScale = 0.f;
    std::vector<Vec2> Positions;
    int PuzzleOffsetY = 0;
    int PaintOffsetY = 0;
    int PuzzleBackgroundID = 0;
    bool loaded_ = false;
};

}  // namespace kovas
