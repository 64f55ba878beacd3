// Undo and redo of the drawing in bounded memory: a copy of the drawing as it is now, and for
// each step only the tiles it changed, each tile's other version run-length packed (flat
// colour and empty canvas pack to a few words). Undo and redo swap a step's tiles with the
// copy and hand the new tile contents to a writer, which puts them back on the GPU. Pure CPU
// work on RGBA rows; knows nothing of GL. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace kovas {

class KOVAS_PaintHistory {
  public:
    static constexpr int kTileSize = 64;
    // Steps beyond this many are dropped, oldest first, as are steps over the byte budget.
    static constexpr std::size_t kMaxSteps = 100;
    // The packed steps' budget: with the 12.6 MB copy of a 2048x1536 drawing the whole
    // history stays under 32 MB.
    static constexpr std::size_t kDefaultStepBudget = 16u << 20;

    // Receives a rectangle of pixels, rows of `width` RGBA pixels, in the drawing's rows.
    using TileWriter =
        std::function<void(int x, int y, int width, int height, const std::uint8_t* rgba)>;

    KOVAS_PaintHistory(int width, int height, std::size_t stepBudget = kDefaultStepBudget);

    // The drawing as it is now becomes the base; the steps are dropped.
    void reset(const std::uint8_t* rgba);
    // The base follows the drawing without making a step (the same picture, reloaded); the
    // steps stay.
    void rebase(const std::uint8_t* rgba);
    // What changed since the last record becomes one step and the redo steps go. False, and
    // nothing changes, when no pixel differs.
    bool record(const std::uint8_t* rgba);
    // False when there is nothing to undo (or redo).
    bool undo(const TileWriter& write);
    bool redo(const TileWriter& write);

    // The drawing as of the last record, undo or redo: rows of width() RGBA pixels.
    const std::uint8_t* current() const { return base.data(); }
    std::size_t undoCount() const { return undoSteps.size(); }
    std::size_t redoCount() const { return redoSteps.size(); }
    // The base copy plus every kept step, as allocated.
    std::size_t byteCount() const;
    int width() const { return drawingWidth; }
    int height() const { return drawingHeight; }

  private:
    struct Tile {
        int index = 0;
        // Words: a header (length, top bit set for a run) then the run's one pixel or the
        // literal pixels.
        std::vector<std::uint32_t> packed;
    };
    struct Step {
        std::vector<Tile> tiles;
        std::size_t bytes = 0;
    };

    void tileRect(int index, int& x, int& y, int& w, int& h) const;
    void readTile(const std::uint8_t* rgba, int index, std::vector<std::uint32_t>& out) const;
    bool tileDiffers(const std::uint8_t* rgba, int index) const;
    // Swaps every tile of `step` with the base and writes the new contents out.
    void swapStep(Step& step, const TileWriter& write);
    void trim();

    int drawingWidth, drawingHeight;
    int tilesAcross, tilesDown;
    std::size_t stepBudget;
    std::vector<std::uint8_t> base;
    std::deque<Step> undoSteps, redoSteps;
    std::size_t stepBytes = 0;
};

}  // namespace kovas
