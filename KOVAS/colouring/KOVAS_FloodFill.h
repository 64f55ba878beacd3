// The region finder of the colouring page: floods the area of non-outline pixels around a
// touch, marks it in a region grid and in the picture's own pixels (marker red), and keeps its
// mask picture in the texture cache under "texmask_<n>", so a later touch in the same area
// costs one lookup. One object serves one picture; it does not own the pixels. Main thread.
// Marker floods in the picture's own pixels (every touch of the page) read only a plane of one
// byte a pixel that says where a flood may still go, made once at setup.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine::scene {
class Sprite;
}

namespace kovas {

// One colour as the flood compares it: channels 0..255.
struct color {
    int r = 0, g = 0, b = 0, a = 0;
};

class KOVAS_FloodFill {
  public:
    // Region numbers run from 1 to kRegionSlots - 1; 0 means "no region".
    static constexpr int kRegionSlots = 100;
    // Areas smaller than this are not regions (a stray pixel between lines).
    static constexpr int kSmallestRegion = 2;
    static constexpr color kMarker{255, 0, 0, 255};

    KOVAS_FloodFill() = default;
    virtual ~KOVAS_FloodFill();
    KOVAS_FloodFill(const KOVAS_FloodFill&) = delete;
    KOVAS_FloodFill& operator=(const KOVAS_FloodFill&) = delete;

    // `pixels`: rows top first, `width * bytesPerPixel` bytes a row; the flood writes into it,
    // so it must outlive this object. The flood runs on 4 bytes per pixel only.
    void setup(int width, int height, int bytesPerPixel, unsigned char* pixels);

    // `point` in the picture's pixels counted from the bottom-left. The region's mask sprite
    // (anchor (0, 0), placed where the region lies, tagged with its number), or null: outside
    // the picture, on an outline, on a marked pixel of no region, a one-pixel area, or no
    // region number left. The colours only matter the first time a region is touched.
    engine::scene::Sprite* startFilling(const engine::core::Vec2& point,
                                        engine::core::Color4B inside,
                                        engine::core::Color4B outside);

    // The flood from (x, y), rows counted from the top, painting claimed pixels with `c` and
    // recording them under the current region number: the number of pixels claimed, -1 when
    // the start is an outline pixel (or a flood is running, or the buffer is not 4 bytes per
    // pixel), 0 when it already has colour c.
    int floodfill(int x, int y, unsigned char* pixels, int width, int height, int bytesPerPixel,
                  color c);
    // c packed as 0xRRGGBBAA.
    int floodfill(int x, int y, unsigned char* pixels, int width, int height, int bytesPerPixel,
                  int packed);
    // c opaque.
    int floodfill(int x, int y, unsigned char* pixels, int width, int height, int bytesPerPixel,
                  engine::core::Color3B rgb);

    // The mask of the most recent region (inside where the region is, outside elsewhere in its
    // box), added to the texture cache; its sprite.
    engine::scene::Sprite* transferLookupTable(engine::core::Color4B inside,
                                               engine::core::Color4B outside);
    void refreshDestinationBounding(int x, int y);

    static bool isBorderColor(color c);
    static bool compareUsingColor(color a, color b);
    // True outside the picture and on outline pixels.
    static bool compareUsingImage(int x, int y, const unsigned char* pixels, int width, int height,
                                  int bytesPerPixel, color c);
    // (1 - f) a + f b per colour channel with f = alpha / 255 (alpha -1: f = 1); b's alpha.
    static color blend(color a, color b, int alpha);

    // Region numbers fit a byte (at most 99), which keeps the grid of a big picture small and
    // the flood fast.
    using Cell = std::uint8_t;
    // Region number per pixel, row by row from the top: getArrPos()[y * width + x].
    const Cell* getArrPos() const { return grid.data(); }
    int regionAt(int x, int y) const;
    int getRegionCounter() const { return regionCounter; }
    bool isBusy() const { return busy; }
    // Box of the most recent region: origin (minX, minY) in rows from the top.
    const engine::core::Rect& getRegionRect() const { return regionRect; }
    // Lower-left corner of region n's box, counted from the picture's bottom-left.
    engine::core::Vec2 getRegionOrigin(int n) const;
    int getWidth() const { return width; }
    int getHeight() const { return height; }

  private:
    engine::scene::Sprite* maskSprite(int region) const;
    // The scanline flood from (x, y); `rows` finds the runs of pixels it may enter.
    template <class Rows>
    int scan(int x, int y, unsigned char* data, int w, int h, std::uint32_t fill, Rows rows);

    bool busy = false;
    int width = 0, height = 0, bytesPerPixel = 0;
    int regionCounter = 0;
    int maxX = 0, maxY = 0, minX = 0, minY = 0;
    unsigned char* pixels = nullptr;
    engine::core::Rect regionRect;
    std::array<engine::core::Vec2, kRegionSlots> regionOrigins{};
    std::vector<Cell> grid;
    // Per pixel of the picture's own buffer, 0 where a marker flood may enter (no outline, not
    // marker red, claimed by no flood yet), all ones elsewhere.
    std::vector<std::uint8_t> plane;
    // A claimed run of one row still to search from, with the run of the row it was found
    // from (dir rows back).
    struct Run {
        int row, left, right, parentLeft, parentRight, dir;
    };
    // Reused from flood to flood.
    std::vector<Run> runs;
};

}  // namespace kovas
