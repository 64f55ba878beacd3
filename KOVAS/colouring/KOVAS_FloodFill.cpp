// The region finder: a scanline flood over the picture's pixels, the region masks and their
// cache. The flood claims a row's whole run at once and seeds the rows above and below once per
// run, which claims the same pixels as a pixel-by-pixel 4-connected flood at a fraction of the
// stack traffic.
#include "KOVAS/colouring/KOVAS_FloodFill.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace kovas {

using engine::core::Color4B;
using engine::core::Vec2;
using engine::render::TextureCache;

namespace {

constexpr int kOutlineMax = 10;

std::string maskKey(int region) {
    char key[32];
    std::snprintf(key, sizeof key, "texmask_%d", region);
    return key;
}

bool isOutlinePixel(const unsigned char* p, int bytesPerPixel) {
    return p[0] <= kOutlineMax && p[1] <= kOutlineMax && p[2] <= kOutlineMax &&
           (bytesPerPixel < 4 || p[3] == 255);
}

// Pixels as 32-bit words, red in the low byte.
static_assert(std::endian::native == std::endian::little);
constexpr std::uint32_t kRgbMask = 0x00ffffffu;

std::uint32_t word(const unsigned char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Opaque with red, green and blue all at most 10: the per-byte test below sets a byte's top bit
// when that byte is above 10.
bool isOutlineWord(std::uint32_t v) {
    constexpr std::uint32_t low7 = 0x007f7f7fu, top = 0x00808080u,
                            add = 0x00010101u * (0x7f - kOutlineMax);
    return (v >> 24) == 0xffu && ((((v & low7) + add) | v) & top) == 0;
}

// The plane's two values: a flood may enter, or not.
constexpr std::uint8_t kOpen = 0, kClosed = 0xff;

constexpr std::uint32_t kMarkerFill = static_cast<std::uint32_t>(KOVAS_FloodFill::kMarker.r) |
                                      static_cast<std::uint32_t>(KOVAS_FloodFill::kMarker.g) << 8 |
                                      static_cast<std::uint32_t>(KOVAS_FloodFill::kMarker.b) << 16;

// Runs of open pixels found in the plane eight pixels at a time: a closed byte is all ones, so
// the first closed (or open) pixel of a word is its lowest set (or clear) byte.
struct PlaneRows {
    const std::uint8_t* plane;

    static std::uint64_t eight(const std::uint8_t* p) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }
    // The first open pixel in [from, to] of the row starting at `base`, or past `to`.
    int firstOpen(std::size_t base, int from, int to) const {
        const std::uint8_t* row = plane + base;
        int col = from;
        for (; col + 8 <= to + 1; col += 8)
            if (std::uint64_t v = eight(row + col); v != ~std::uint64_t{0})
                return col + std::countr_zero(~v) / 8;
        while (col <= to && row[col] != kOpen)
            ++col;
        return col;
    }
    // The last pixel of the open run that goes on right of `col`, at most `last`.
    int runEnd(std::size_t base, int col, int last) const {
        const std::uint8_t* row = plane + base;
        int next = col + 1;
        for (; next + 8 <= last + 1; next += 8)
            if (std::uint64_t v = eight(row + next); v != 0)
                return next + std::countr_zero(v) / 8 - 1;
        while (next <= last && row[next] == kOpen)
            ++next;
        return next - 1;
    }
    // The first pixel of the open run that goes on left of `col`.
    int runStart(std::size_t base, int col) const {
        const std::uint8_t* row = plane + base;
        for (; col >= 8; col -= 8)
            if (std::uint64_t v = eight(row + col - 8); v != 0)
                return col - std::countl_zero(v) / 8;
        while (col > 0 && row[col - 1] == kOpen)
            --col;
        return col;
    }
};

// Runs found pixel by pixel in any buffer and for any colour: a pixel is open when it is no
// outline, does not carry the fill colour yet and belongs to no region.
struct PixelRows {
    const unsigned char* pixels;
    const KOVAS_FloodFill::Cell* grid;
    std::uint32_t fill;

    bool open(std::size_t index) const {
        std::uint32_t v = word(pixels + index * 4);
        return (v & kRgbMask) != fill && !isOutlineWord(v) && grid[index] == 0;
    }
    int firstOpen(std::size_t base, int from, int to) const {
        while (from <= to && !open(base + from))
            ++from;
        return from;
    }
    int runEnd(std::size_t base, int col, int last) const {
        while (col < last && open(base + col + 1))
            ++col;
        return col;
    }
    int runStart(std::size_t base, int col) const {
        while (col > 0 && open(base + col - 1))
            --col;
        return col;
    }
};

unsigned char channel(int value) {
    return static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value);
}

}  // namespace

KOVAS_FloodFill::~KOVAS_FloodFill() {
    auto& cache = TextureCache::getInstance();
    for (int n = 1; n <= regionCounter; ++n)
        cache.removeTextureForKey(maskKey(n));
}

void KOVAS_FloodFill::setup(int w, int h, int bpp, unsigned char* data) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    bytesPerPixel = bpp;
    pixels = data;
    regionCounter = 0;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    grid.assign(count, 0);
    plane.assign(count, kClosed);
    if (!data || bpp != 4) return;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t v = word(data + i * 4);
        plane[i] = isOutlineWord(v) || (v & kRgbMask) == kMarkerFill ? kClosed : kOpen;
    }
}

int KOVAS_FloodFill::regionAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return grid[static_cast<std::size_t>(y) * width + x];
}

Vec2 KOVAS_FloodFill::getRegionOrigin(int n) const {
    return n > 0 && n < kRegionSlots ? regionOrigins[n] : Vec2{};
}

engine::scene::Sprite* KOVAS_FloodFill::startFilling(const Vec2& point, Color4B inside,
                                                     Color4B outside) {
    if (!pixels || width == 0 || height == 0) return nullptr;
    // Every point outside the picture is refused: a point on its top edge (row = height in
    // the rows counted from the top) would read past the last row.
    float row = static_cast<float>(height) - point.y;
    if (!(row >= 0.f && row < static_cast<float>(height) && point.x >= 0.f &&
          point.x < static_cast<float>(width)))
        return nullptr;
    int x = static_cast<int>(point.x);
    int y = static_cast<int>(row);

    if (int n = regionAt(x, y); n != 0) return maskSprite(n);

    if (regionCounter + 1 >= kRegionSlots) {
        engine::core::logWarning(engine::core::LogCode::AssetDamaged, "FloodFill",
                                 "the picture has more regions than the colouring page can hold; "
                                 "the area is left without a magic border");
        return nullptr;
    }
    ++regionCounter;
    int claimed = floodfill(x, y, pixels, width, height, bytesPerPixel, kMarker);
    std::size_t start = static_cast<std::size_t>(y) * width + x;
    if (claimed < kSmallestRegion) {
        // A lone pixel keeps its marker colour, so it stays out of every later region.
        if (claimed > 0) grid[start] = 0;
        --regionCounter;
        return nullptr;
    }
    grid[start] = static_cast<Cell>(regionCounter);
    return transferLookupTable(inside, outside);
}

int KOVAS_FloodFill::floodfill(int x, int y, unsigned char* data, int w, int h, int bpp,
                               int packed) {
    auto u = static_cast<std::uint32_t>(packed);
    return floodfill(x, y, data, w, h, bpp,
                     color{static_cast<int>(u >> 24), static_cast<int>((u >> 16) & 0xff),
                           static_cast<int>((u >> 8) & 0xff), static_cast<int>(u & 0xff)});
}

int KOVAS_FloodFill::floodfill(int x, int y, unsigned char* data, int w, int h, int bpp,
                               engine::core::Color3B rgb) {
    return floodfill(x, y, data, w, h, bpp, color{rgb.r, rgb.g, rgb.b, 255});
}

int KOVAS_FloodFill::floodfill(int x, int y, unsigned char* data, int w, int h, int bpp, color c) {
    if (busy) return -1;
    if (!data || bpp != 4 || x < 0 || y < 0 || x >= w || y >= h ||
        static_cast<std::size_t>(w) * h > grid.size())
        return -1;
    busy = true;
    std::uint32_t fill = static_cast<std::uint32_t>(channel(c.r)) |
                         static_cast<std::uint32_t>(channel(c.g)) << 8 |
                         static_cast<std::uint32_t>(channel(c.b)) << 16;
    std::uint32_t start = word(data + (static_cast<std::size_t>(y) * w + x) * 4);
    int result;
    if (isOutlineWord(start)) {
        result = -1;
    } else if ((start & kRgbMask) == fill) {
        result = 0;
    } else if (data == pixels && fill == kMarkerFill) {
        result = scan(x, y, data, w, h, fill, PlaneRows{plane.data()});
    } else {
        result = scan(x, y, data, w, h, fill, PixelRows{data, grid.data(), fill});
    }
    busy = false;
    return result;
}

template <class Rows>
int KOVAS_FloodFill::scan(int x, int y, unsigned char* data, int w, int h, std::uint32_t fill,
                          Rows rows) {
    Cell* cells = grid.data();
    std::uint8_t* closed = plane.data();
    const auto region = static_cast<Cell>(regionCounter);
    int count = 0;
    // Claims a run at once: the marker over red, green and blue, alpha kept, the grid, and the
    // plane, so that no later flood enters it whatever its colour.
    auto claim = [&](int row, int left, int right) {
        const std::size_t at = static_cast<std::size_t>(row) * w + left;
        const int n = right - left + 1;
        unsigned char* p = data + at * 4;
        for (int i = 0; i < n; ++i, p += 4) {
            std::uint32_t v = (word(p) & ~kRgbMask) | fill;
            std::memcpy(p, &v, 4);
        }
        std::fill_n(cells + at, n, region);
        std::fill_n(closed + at, n, kClosed);
        count += n;
        minX = std::min(minX, left);
        maxX = std::max(maxX, right);
        minY = std::min(minY, row);
        maxY = std::max(maxY, row);
    };
    // Claims every run of `row` that meets [from, to], each stretched as far as it goes, and
    // keeps it to search on from, with `parent` as the run it was found from.
    auto claimRuns = [&](int row, int from, int to, const Run& parent) {
        const std::size_t base = static_cast<std::size_t>(row) * w;
        // Only a run at `from` can reach further left: before any later one lies a closed pixel.
        for (int col = rows.firstOpen(base, from, to); col <= to;) {
            int left = col == from ? rows.runStart(base, col) : col;
            int right = rows.runEnd(base, col, w - 1);
            claim(row, left, right);
            runs.push_back({row, left, right, parent.left, parent.right, row - parent.row});
            col = rows.firstOpen(base, right + 2, to);
        }
    };
    minX = maxX = x;
    minY = maxY = y;
    runs.clear();
    // The start pixel is claimed whatever its grid cell says. Its run has no parent: an empty
    // one, so that both neighbouring rows are searched in full.
    const std::size_t base = static_cast<std::size_t>(y) * w;
    const int left = rows.runStart(base, x), right = rows.runEnd(base, x, w - 1);
    claim(y, left, right);
    runs.push_back({y, left, right, right + 1, right, 1});
    while (!runs.empty()) {
        Run run = runs.back();
        runs.pop_back();
        // Onwards, the whole run; backwards, only where the run reaches past its parent, whose
        // own pixels are claimed already.
        int ahead = run.row + run.dir, back = run.row - run.dir;
        if (ahead >= 0 && ahead < h) claimRuns(ahead, run.left, run.right, run);
        if (back >= 0 && back < h) {
            claimRuns(back, run.left, std::min(run.right, run.parentLeft - 1), run);
            claimRuns(back, std::max(run.left, run.parentRight + 1), run.right, run);
        }
    }
    return count;
}

engine::scene::Sprite* KOVAS_FloodFill::transferLookupTable(Color4B inside, Color4B outside) {
    if (regionCounter <= 0 || regionCounter >= kRegionSlots || grid.empty()) return nullptr;
    const int boxWidth = maxX - minX + 1;
    const int boxHeight = maxY - minY + 1;
    regionRect = {static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(boxWidth),
                  static_cast<float>(boxHeight)};

    const auto region = static_cast<Cell>(regionCounter);
    std::uint32_t in, out;
    std::memcpy(&in, &inside, 4);
    std::memcpy(&out, &outside, 4);
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(boxWidth) * boxHeight * 4);
    unsigned char* dst = mask.data();
    for (int row = minY; row <= maxY; ++row) {
        const Cell* cell = grid.data() + static_cast<std::size_t>(row) * width + minX;
        for (int col = 0; col < boxWidth; ++col, dst += 4)
            std::memcpy(dst, cell[col] == region ? &in : &out, 4);
    }
    engine::render::Image image;
    image.initWithRawData(std::move(mask), boxWidth, boxHeight);
    std::string key = maskKey(regionCounter);
    auto& cache = TextureCache::getInstance();
    // A mask left under this key by another picture must not stand in for this region.
    cache.removeTextureForKey(key);
    cache.addImage(std::move(image), key);
    regionOrigins[regionCounter] = {static_cast<float>(minX),
                                    static_cast<float>(height - minY - boxHeight)};
    return maskSprite(regionCounter);
}

engine::scene::Sprite* KOVAS_FloodFill::maskSprite(int region) const {
    engine::render::Texture2D* texture =
        TextureCache::getInstance().getTextureForKey(maskKey(region));
    if (!texture) return nullptr;
    engine::scene::Sprite* sprite = engine::scene::Sprite::createWithTexture(texture);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint({0.f, 0.f});
    sprite->setPosition(regionOrigins[region]);
    sprite->setTag(region);
    return sprite;
}

void KOVAS_FloodFill::refreshDestinationBounding(int x, int y) {
    if (x > maxX) maxX = x;
    if (x < minX) minX = x;
    if (y > maxY) maxY = y;
    if (y < minY) minY = y;
}

bool KOVAS_FloodFill::isBorderColor(color c) {
    return c.r <= kOutlineMax && c.g <= kOutlineMax && c.b <= kOutlineMax && c.a >= 255;
}

bool KOVAS_FloodFill::compareUsingColor(color a, color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

bool KOVAS_FloodFill::compareUsingImage(int x, int y, const unsigned char* data, int w, int h,
                                        int bpp, color) {
    if (x < 0 || y < 0 || x >= w || y >= h) return true;
    return isOutlinePixel(data + (static_cast<std::size_t>(y) * w + x) * bpp, bpp);
}

color KOVAS_FloodFill::blend(color a, color b, int alpha) {
    double f = alpha == -1 ? 1.0 : alpha / 255.0;
    auto mix = [f](int from, int to) {
        return static_cast<int>((1.0 - f) * from) + static_cast<int>(f * to);
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), b.a};
}

}  // namespace kovas
