// The region finder: a scanline flood over the picture's pixels, the region masks and their
// cache. The flood claims a row's whole run at once and seeds the rows above and below once per
// run, which claims the same pixels as a pixel-by-pixel 4-connected flood at a fraction of the
// stack traffic.
#include "KOVAS/KOVAS_FloodFill.h"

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

// Turns a point on a picture into a two-colour mask sprite of the closed area around it. setup
// binds the pixel buffer and clears the grid; startFilling converts the point and floods the area,
// which writes the marker colour into the pixels and the region number into the grid.
// transferLookupTable then cuts the mask out of the grid within the bounds the flood left behind.
// Masks sit in the texture cache under a key per region, so a later point in a claimed area gets
// its mask without a new flood.
constexpr int kOutlineMax = 10;

std::string maskKey(int region) {
    char key[32];
    std::snprintf(key, sizeof key, "texmask_%d", region);
    return key;
}

// With four bytes per pixel the outline must also be fully opaque: 10,10,10,255 is outline, while
// 11,10,10,255 and 10,10,10,254 are not.
bool isOutlinePixel(const unsigned char* p, int bytesPerPixel) {
    return p[0] <= kOutlineMax && p[1] <= kOutlineMax && p[2] <= kOutlineMax &&
           (bytesPerPixel < 4 || p[3] == 255);
}

// What the flood may enter: not an outline, not yet carrying the fill colour, not claimed.
struct Passable {
    const unsigned char* pixels;
    const std::int32_t* grid;
    int bytesPerPixel;
    unsigned char r, g, b;

    bool operator()(std::size_t index) const {
        const unsigned char* p = pixels + index * bytesPerPixel;
        if (p[0] == r && p[1] == g && p[2] == b) return false;
        return grid[index] == 0 && !isOutlinePixel(p, bytesPerPixel);
    }
};

unsigned char channel(int value) {
    return static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value);
}

}  // namespace

// Region numbers run from 1 to regionCounter without gaps, because a refused region gives its
// number back, so counting up reaches the key of each one.
KOVAS_FloodFill::~KOVAS_FloodFill() {
    auto& cache = TextureCache::getInstance();
    for (int n = 1; n <= regionCounter; ++n)
        cache.removeTextureForKey(maskKey(n));
}

// The buffer is kept by pointer and is written to by later fills, so it must stay valid while this
// object fills. Negative sizes become 0, which startFilling refuses.
void KOVAS_FloodFill::setup(int w, int h, int bpp, unsigned char* data) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    bytesPerPixel = bpp;
    pixels = data;
    regionCounter = 0;
    grid.assign(static_cast<std::size_t>(width) * height, 0);
}

// 0 stands both for an unclaimed pixel and for a point outside the picture.
int KOVAS_FloodFill::regionAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return grid[static_cast<std::size_t>(y) * width + x];
}

// Slot 0 is not used, as region numbers start at 1; a number out of range yields a default point.
Vec2 KOVAS_FloodFill::getRegionOrigin(int n) const {
    return n > 0 && n < kRegionSlots ? regionOrigins[n] : Vec2{};
}

engine::scene::Sprite* KOVAS_FloodFill::startFilling(const Vec2& point, Color4B inside,
                                                     Color4B outside) {
    if (!pixels || width == 0 || height == 0) return nullptr;
    // Every point outside the picture is refused: a point on its top edge (row = height in
    // the rows counted from the top) would read past the last row.
    float row = static_cast<float>(height) - point.y;
    // Phrased as a negated "inside" test so that a NaN coordinate, which fails each comparison, is
    // refused as well.
    if (!(row >= 0.f && row < static_cast<float>(height) && point.x >= 0.f &&
          point.x < static_cast<float>(width)))
        return nullptr;
    int x = static_cast<int>(point.x);
    int y = static_cast<int>(row);

    // A claimed area returns its cached mask, with the colours it was first made with; `inside`
    // and `outside` are not applied again.
    if (int n = regionAt(x, y); n != 0) return maskSprite(n);

    if (regionCounter + 1 >= kRegionSlots) {
        engine::core::logWarning(engine::core::LogCode::AssetDamaged, "FloodFill",
                                 "the picture has more regions than the colouring page can hold; "
                                 "the area is left without a magic border");
        return nullptr;
    }
    // The number is raised before the flood because floodfill writes regionCounter into the grid
    // cells it claims.
    ++regionCounter;
    int claimed = floodfill(x, y, pixels, width, height, bytesPerPixel, kMarker);
    std::size_t start = static_cast<std::size_t>(y) * width + x;
    // A result of -1 (outline or refused arguments) or 0 (already in the marker colour) has
    // changed no cell, so only a positive count needs its grid cell cleared.
    if (claimed < kSmallestRegion) {
        // A lone pixel keeps its marker colour, so it stays out of every later region.
        if (claimed > 0) grid[start] = 0;
        --regionCounter;
        return nullptr;
    }
    grid[start] = regionCounter;
    return transferLookupTable(inside, outside);
}

int KOVAS_FloodFill::floodfill(int x, int y, unsigned char* data, int w, int h, int bpp,
                               int packed) {
    // Red is in the top byte and alpha in the lowest: 0xFF800010 gives 255, 128, 0, 16. The cast
    // to unsigned keeps the sign bit from smearing into the red value.
    auto u = static_cast<std::uint32_t>(packed);
    return floodfill(x, y, data, w, h, bpp,
                     color{static_cast<int>(u >> 24), static_cast<int>((u >> 16) & 0xff),
                           static_cast<int>((u >> 8) & 0xff), static_cast<int>(u & 0xff)});
}

int KOVAS_FloodFill::floodfill(int x, int y, unsigned char* data, int w, int h, int bpp,
                               engine::core::Color3B rgb) {
    return floodfill(x, y, data, w, h, bpp, color{rgb.r, rgb.g, rgb.b, 255});
}

// Returns the number of pixels claimed, 0 when the start already has the fill colour, and -1 for
// an outline start, bad arguments or a fill already under way. The alpha of `c` is not used.
int KOVAS_FloodFill::floodfill(int x, int y, unsigned char* data, int w, int h, int bpp, color c) {
    // The seed stack and the bounds are members, so a nested fill would overwrite those of the
    // outer one.
    if (busy) return -1;
    // The size test keeps each pixel index inside the grid, which is indexed with the same w.
    if (!data || x < 0 || y < 0 || x >= w || y >= h || bpp < 3 ||
        static_cast<std::size_t>(w) * h > grid.size())
        return -1;
    busy = true;
    const std::size_t stride = static_cast<std::size_t>(bpp);
    unsigned char* startPixel = data + (static_cast<std::size_t>(y) * w + x) * stride;
    int result;
    if (isOutlinePixel(startPixel, bpp)) {
        result = -1;
    } else if (startPixel[0] == channel(c.r) && startPixel[1] == channel(c.g) &&
               startPixel[2] == channel(c.b)) {
        result = 0;
    } else {
        const unsigned char fill[3] = {channel(c.r), channel(c.g), channel(c.b)};
        Passable passable{data, grid.data(), bpp, fill[0], fill[1], fill[2]};
        std::int32_t* cells = grid.data();
        const std::int32_t region = regionCounter;
        auto claimRun = [&](int row, int from, int to) {
            std::size_t i = static_cast<std::size_t>(row) * w + from;
            unsigned char* p = data + i * stride;
            for (int col = from; col <= to; ++col, ++i, p += stride) {
                // Three bytes only, so a fourth alpha byte keeps its value.
                std::memcpy(p, fill, 3);
                cells[i] = region;
            }
        };
        // The bounds start as the single start pixel and grow with each run; transferLookupTable
        // reads them afterwards.
        minX = maxX = x;
        minY = maxY = y;
        int count = 0;
        seeds.clear();
        // The start pixel is claimed whatever its grid cell says, as the first one popped.
        bool first = true;
        seeds.push_back(static_cast<std::int32_t>(y) * w + x);
        while (!seeds.empty()) {
            std::int32_t seed = seeds.back();
            seeds.pop_back();
            int sy = seed / w, sx = seed % w;
            std::size_t rowStart = static_cast<std::size_t>(sy) * w;
            // Another run may have claimed this pixel after it was pushed, so it is tested again
            // when popped. Without this, pixels would be counted twice.
            if (!first && !passable(rowStart + sx)) continue;
            first = false;
            int left = sx, right = sx;
            while (left > 0 && passable(rowStart + left - 1))
                --left;
            while (right + 1 < w && passable(rowStart + right + 1))
                ++right;
            claimRun(sy, left, right);
            count += right - left + 1;
            if (left < minX) minX = left;
            if (right > maxX) maxX = right;
            if (sy < minY) minY = sy;
            if (sy > maxY) maxY = sy;
            for (int ny : {sy - 1, sy + 1}) {
                if (ny < 0 || ny >= h) continue;
                std::size_t next = static_cast<std::size_t>(ny) * w;
                for (int col = left; col <= right; ++col) {
                    if (!passable(next + col)) continue;
                    seeds.push_back(static_cast<std::int32_t>(next + col));
                    // Skips the rest of an open stretch, leaving one seed for it. Over columns 2
                    // to 9 with an outline at 5, the seeds are 2 and 6.
                    while (col + 1 <= right && passable(next + col + 1))
                        ++col;
                }
            }
        }
        result = count;
    }
    busy = false;
    return result;
}

// Must follow the flood directly, since it uses the bounds and the region number of the latest
// one.
engine::scene::Sprite* KOVAS_FloodFill::transferLookupTable(Color4B inside, Color4B outside) {
    if (regionCounter <= 0 || regionCounter >= kRegionSlots || grid.empty()) return nullptr;
    const int boxWidth = maxX - minX + 1;
    const int boxHeight = maxY - minY + 1;
    regionRect = {static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(boxWidth),
                  static_cast<float>(boxHeight)};

    std::uint32_t in, out;
    // Copying the four bytes as they lie keeps the channel order in memory, whatever the byte
    // order of the machine.
    std::memcpy(&in, &inside, 4);
    std::memcpy(&out, &outside, 4);
    std::vector<std::uint32_t> mask(static_cast<std::size_t>(boxWidth) * boxHeight);
    std::uint32_t* dst = mask.data();
    for (int row = minY; row <= maxY; ++row) {
        const std::int32_t* cell = grid.data() + static_cast<std::size_t>(row) * width + minX;
        for (int col = 0; col < boxWidth; ++col)
            *dst++ = cell[col] == regionCounter ? in : out;
    }
    engine::render::Image image;
    image.initWithRawData(reinterpret_cast<const std::uint8_t*>(mask.data()), boxWidth, boxHeight);
    std::string key = maskKey(regionCounter);
    auto& cache = TextureCache::getInstance();
    // A mask left under this key by another picture must not stand in for this region.
    cache.removeTextureForKey(key);
    cache.addImage(image, key);
    // Turns the top-down box back into a bottom-up corner: at height 100, a box from row 20 that
    // is 30 rows high gets y = 50.
    regionOrigins[regionCounter] = {static_cast<float>(minX),
                                    static_cast<float>(height - minY - boxHeight)};
    return maskSprite(regionCounter);
}

// Expects a region that already has an origin. The zero anchor makes that origin the sprite's
// lower left corner, and the tag carries the region number. Null when the cache no longer holds
// the mask.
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

// Alpha is left out of the comparison, so colours that differ only in opacity count as equal.
bool KOVAS_FloodFill::compareUsingColor(color a, color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Outside the picture counts as a border, and `data` is not read there.
bool KOVAS_FloodFill::compareUsingImage(int x, int y, const unsigned char* data, int w, int h,
                                        int bpp, color) {
    if (x < 0 || y < 0 || x >= w || y >= h) return true;
    return isOutlinePixel(data + (static_cast<std::size_t>(y) * w + x) * bpp, bpp);
}

// An alpha of -1 means all of `b`, the same as 255. Each share is cut to a whole number before
// adding: from 100 to 200 at alpha 128 gives 49 + 100 = 149. The result takes the alpha of `b`.
color KOVAS_FloodFill::blend(color a, color b, int alpha) {
    double f = alpha == -1 ? 1.0 : alpha / 255.0;
    auto mix = [f](int from, int to) {
        return static_cast<int>((1.0 - f) * from) + static_cast<int>(f * to);
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), b.a};
}

}  // namespace kovas
