// Tile diffing, run-length packing and the swap that serves both undo and redo.
#include "KOVAS/colouring/KOVAS_PaintHistory.h"

#include <algorithm>
#include <cstring>

namespace kovas {

namespace {

// Keeps undoable steps of an RGBA drawing as packed 64-pixel tiles beside a full copy, `base`, of
// its latest known state. Recording compares new pixels with `base` tile by tile, packs the old
// contents of those that differ, then moves `base` forward. Undo and redo both exchange a step's
// tiles with `base`, so the same step travels between the two deques holding whichever version is
// not showing. `stepBytes` totals the steps of both deques, and trimming reads it to decide when
// old ones go.
constexpr std::uint32_t kRunBit = 0x80000000u;

// Pixels A A A A B C become five words: run header 4, A, literal header 2, B, C. Runs of two stay
// literal, since a header plus a pixel would save nothing. A tile has at most 4096 pixels, so a
// length never reaches the top bit.
std::vector<std::uint32_t> pack(const std::vector<std::uint32_t>& pixels) {
    std::vector<std::uint32_t> out;
    std::size_t i = 0, n = pixels.size();
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && pixels[i + run] == pixels[i])
            ++run;
        if (run >= 3) {
            out.push_back(kRunBit | static_cast<std::uint32_t>(run));
            out.push_back(pixels[i]);
            i += run;
            continue;
        }
        // Literals up to the next run of three.
        std::size_t start = i;
        // Reaching this loop means no run of three starts at `i`, so it advances at least once and
        // the outer loop cannot stall. The last two pixels fail `i + 2 < n` and go in as literals.
        while (i < n && !(i + 2 < n && pixels[i] == pixels[i + 1] && pixels[i] == pixels[i + 2]))
            ++i;
        out.push_back(static_cast<std::uint32_t>(i - start));
        out.insert(out.end(), pixels.begin() + static_cast<std::ptrdiff_t>(start),
                   pixels.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Callers count capacity, not size, so spare room left here would be charged to the step
    // budget.
    out.shrink_to_fit();
    return out;
}

void unpack(const std::vector<std::uint32_t>& packed, std::vector<std::uint32_t>& pixels) {
    pixels.clear();
    for (std::size_t i = 0; i < packed.size();) {
        std::uint32_t header = packed[i++];
        std::uint32_t length = header & ~kRunBit;
        if (header & kRunBit) {
            pixels.insert(pixels.end(), length, packed[i++]);
        } else {
            pixels.insert(pixels.end(), packed.begin() + static_cast<std::ptrdiff_t>(i),
                          packed.begin() + static_cast<std::ptrdiff_t>(i + length));
            i += length;
        }
    }
}

}  // namespace

// Tile counts round up: a width of 100 gives (100 + 63) / 64 = 2 tiles, the second 36 pixels wide.
// A zero or negative size leaves `base` empty, and `record` then refuses everything.
KOVAS_PaintHistory::KOVAS_PaintHistory(int width, int height, std::size_t budget)
    : drawingWidth(std::max(width, 0)),
      drawingHeight(std::max(height, 0)),
      tilesAcross((drawingWidth + kTileSize - 1) / kTileSize),
      tilesDown((drawingHeight + kTileSize - 1) / kTileSize),
      stepBudget(budget),
      base(static_cast<std::size_t>(drawingWidth) * drawingHeight * 4, 0) {}

void KOVAS_PaintHistory::reset(const std::uint8_t* rgba) {
    undoSteps.clear();
    redoSteps.clear();
    stepBytes = 0;
    rebase(rgba);
}

// `rgba` must hold `base.size()` bytes; null leaves the copy as it is.
void KOVAS_PaintHistory::rebase(const std::uint8_t* rgba) {
    if (rgba) std::memcpy(base.data(), rgba, base.size());
}

void KOVAS_PaintHistory::tileRect(int index, int& x, int& y, int& w, int& h) const {
    x = (index % tilesAcross) * kTileSize;
    y = (index / tilesAcross) * kTileSize;
    w = std::min(kTileSize, drawingWidth - x);
    h = std::min(kTileSize, drawingHeight - y);
}

void KOVAS_PaintHistory::readTile(const std::uint8_t* rgba, int index,
                                  std::vector<std::uint32_t>& out) const {
    int x, y, w, h;
    tileRect(index, x, y, w, h);
    out.resize(static_cast<std::size_t>(w) * h);
    for (int row = 0; row < h; ++row)
        std::memcpy(out.data() + static_cast<std::size_t>(row) * w,
                    rgba + (static_cast<std::size_t>(y + row) * drawingWidth + x) * 4,
                    static_cast<std::size_t>(w) * 4);
}

bool KOVAS_PaintHistory::tileDiffers(const std::uint8_t* rgba, int index) const {
    int x, y, w, h;
    tileRect(index, x, y, w, h);
    for (int row = 0; row < h; ++row) {
        std::size_t at = (static_cast<std::size_t>(y + row) * drawingWidth + x) * 4;
        if (std::memcmp(rgba + at, base.data() + at, static_cast<std::size_t>(w) * 4) != 0)
            return true;
    }
    return false;
}

bool KOVAS_PaintHistory::record(const std::uint8_t* rgba) {
    if (!rgba || base.empty()) return false;
    Step step;
    std::vector<std::uint32_t> pixels;
    for (int index = 0; index < tilesAcross * tilesDown; ++index) {
        if (!tileDiffers(rgba, index)) continue;
        // Takes the old version from `base`, so this has to run before `rebase` overwrites it
        // below.
        readTile(base.data(), index, pixels);
        Tile tile{index, pack(pixels)};
        step.bytes += tile.packed.capacity() * sizeof(std::uint32_t) + sizeof(Tile);
        step.tiles.push_back(std::move(tile));
    }
    if (step.tiles.empty()) return false;
    step.tiles.shrink_to_fit();
    rebase(rgba);
    // Redo steps count in `stepBytes` too, so their bytes come off before the deque is cleared.
    for (const Step& dropped : redoSteps)
        stepBytes -= dropped.bytes;
    redoSteps.clear();
    stepBytes += step.bytes;
    undoSteps.push_back(std::move(step));
    trim();
    return true;
}

void KOVAS_PaintHistory::swapStep(Step& step, const TileWriter& write) {
    std::vector<std::uint32_t> current, stored;
    std::size_t bytes = 0;
    for (Tile& tile : step.tiles) {
        readTile(base.data(), tile.index, current);
        unpack(tile.packed, stored);
        int x, y, w, h;
        tileRect(tile.index, x, y, w, h);
        for (int row = 0; row < h; ++row)
            std::memcpy(base.data() + (static_cast<std::size_t>(y + row) * drawingWidth + x) * 4,
                        stored.data() + static_cast<std::size_t>(row) * w,
                        static_cast<std::size_t>(w) * 4);
        // The pointer is good only during the call, because the next tile reuses `stored`.
        if (write) write(x, y, w, h, reinterpret_cast<const std::uint8_t*>(stored.data()));
        tile.packed = pack(current);
        bytes += tile.packed.capacity() * sizeof(std::uint32_t) + sizeof(Tile);
    }
    // The step has left its deque but its old bytes are still in the total, so the subtraction
    // cannot wrap below zero.
    stepBytes = stepBytes - step.bytes + bytes;
    step.bytes = bytes;
}

bool KOVAS_PaintHistory::undo(const TileWriter& write) {
    if (undoSteps.empty()) return false;
    Step step = std::move(undoSteps.back());
    undoSteps.pop_back();
    swapStep(step, write);
    redoSteps.push_back(std::move(step));
    return true;
}

bool KOVAS_PaintHistory::redo(const TileWriter& write) {
    if (redoSteps.empty()) return false;
    Step step = std::move(redoSteps.back());
    redoSteps.pop_back();
    swapStep(step, write);
    undoSteps.push_back(std::move(step));
    trim();
    return true;
}

// Redo steps weigh on both limits, but only undo steps are dropped, from the oldest end.
void KOVAS_PaintHistory::trim() {
    // The newest step always stays, so the last stroke can be taken back whatever its size.
    while (undoSteps.size() > 1 &&
           (stepBytes > stepBudget || undoSteps.size() + redoSteps.size() > kMaxSteps)) {
        stepBytes -= undoSteps.front().bytes;
        undoSteps.pop_front();
    }
}

std::size_t KOVAS_PaintHistory::byteCount() const {
    return base.capacity() + stepBytes + sizeof(*this);
}

}  // namespace kovas
