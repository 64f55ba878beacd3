// Which parts of the window a frame must draw again. Every quad a frame puts in the window is
// recorded with its box in the window's pixels and a fingerprint of everything that decides
// its pixels (texture and its contents, corners, colour, blend, program, clip and scissor).
// Comparing the frame with the one before, in drawing order, gives the boxes of what came,
// went or changed: a moved, faded, turned, re-textured or reordered picture marks where it was
// and where it is. Everything else on screen is exactly as the last frame drew it.
// Main thread only; the renderer owns one.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::render {

// Pixels [x0, x1) x [y0, y1), origin bottom-left.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return isEmpty() ? 0 : 1LL * (x1 - x0) * (y1 - y0); }
    bool intersects(const PixelBox& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    PixelBox unionWith(const PixelBox& o) const;
    PixelBox intersection(const PixelBox& o) const;
    bool operator==(const PixelBox&) const = default;
};

// What a frame redraws: the whole window, or these boxes (disjoint; none at all when nothing
// changed).
struct Damage {
    bool whole = false;
    std::vector<PixelBox> boxes;

    bool isEmpty() const { return !whole && boxes.empty(); }
};

class DamageTracker {
  public:
    // Starts recording a frame of a window this many pixels in size.
    void beginFrame(int width, int height);
    void add(std::uint64_t fingerprint, const PixelBox& box);
    // Something drew that no fingerprint describes (raw GL into the window): all of it.
    void addUnknown() { whole_ = true; }
    // The window's pixels are not what the last frame left (a new size, a lost context, a new
    // page, a window uncovered): the next frame draws everything.
    void forgetLastFrame() { forgotten_ = true; }
    // This frame against the last: what to draw. The frame becomes the last one.
    Damage endFrame();

  private:
    struct Item {
        std::uint64_t fingerprint;
        PixelBox box;
    };
    // The boxes of every item of either frame that has no equal in the other at the same place
    // in the drawing order. False when that is most of the window.
    bool collectChanges(std::vector<PixelBox>& changed) const;
    // Overlapping and near boxes become one, so no pixel is drawn twice; false when the result
    // covers most of the window.
    bool merge(std::vector<PixelBox>& boxes) const;

    int width_ = 0, height_ = 0;
    std::vector<Item> last_, current_;
    bool whole_ = false;
    bool forgotten_ = true;
};

}  // namespace engine::render
