// Every shared picture decodes (SDL_image, a reader independent of our tools) at a sensible
// size, stores fully transparent pixels as (0, 0, 0, 0), and meets its row's checks:
// transparency, opacity, a design size, a square shape, the size of the picture it covers.
// The default catalogue's pictures are the ones list_store_default.xml names.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/assets/AssetTable.h"

namespace tests::assets {
namespace {

// Loads pictures with SDL_image, boils each down to its size and three pixel counts, and holds
// those against the checks in its table row. The test works in two passes: the first fills a map
// from name to result, the second hands each row its own result and the whole map, so either of
// two compared pictures may be listed first. Rows that name a pattern are replaced beforehand by
// one copy per matching catalogue image, with the same checks. A picture that does not decode is
// reported in the first pass and left out of the second.
struct Picture {
    int width = 0, height = 0;
    int transparentPixels = 0, translucentPixels = 0, dirtyClearPixels = 0;
};

std::optional<Picture> decode(const std::string& name) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(
        IMG_Load(assetPath(name).c_str()), SDL_FreeSurface);
    if (!loaded) return std::nullopt;
    // RGBA32 puts red, green, blue and alpha in that byte order on any machine, which px[0] to
    // px[3] below rely on.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) return std::nullopt;
    Picture p{rgba->w, rgba->h};
    for (int y = 0; y < rgba->h; ++y) {
        // Rows may be padded, so the step is pitch bytes and not width times 4.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const std::uint8_t* px = row + x * 4;
            // Clear pixels count here too: alpha 128 adds to this count alone, alpha 0 to both
            // this one and transparentPixels.
            if (px[3] < 255) ++p.translucentPixels;
            if (px[3] == 0) {
                ++p.transparentPixels;
                if (px[0] || px[1] || px[2]) ++p.dirtyClearPixels;
            }
        }
    }
    return p;
}

void checkPicture(const AssetRow& row, const Picture& p,
                  const std::map<std::string, Picture>& all) {
    EXPECT_TRUE(p.width >= 1 && p.height >= 1 && p.width <= 4096 && p.height <= 4096)
        << p.width << "x" << p.height;
    EXPECT_EQ(p.dirtyClearPixels, 0) << "transparent pixels must be stored as (0, 0, 0, 0)";
    if (row.has("alpha")) {
        EXPECT_GT(p.translucentPixels, 0) << "needs transparency and has none";
    }
    if (row.has("opaque")) {
        EXPECT_EQ(p.translucentPixels, 0) << "must be opaque";
    }
    if (auto size = row.value("size")) {
        // A size of 640x480 reads two numbers; 640 alone reads one, and the ASSERT then leaves the
        // function before the later checks.
        int w = 0, h = 0;
        ASSERT_EQ(std::sscanf(size->c_str(), "%dx%d", &w, &h), 2) << "size " << *size;
        EXPECT_EQ(p.width, w);
        EXPECT_EQ(p.height, h);
    }
    if (row.has("square")) {
        EXPECT_EQ(p.width, p.height);
    }
    const std::string other = row.value("size-of").value_or("");
    // A partner missing from the map skips the comparison without a failure here.
    if (auto it = all.find(other); !other.empty() && it != all.end()) {
        EXPECT_EQ(p.width, it->second.width) << "must match " << other;
        EXPECT_EQ(p.height, it->second.height) << "must match " << other;
    }
}

// The catalogue rows name a pattern; the catalogue file names the pictures themselves.
std::vector<std::string> catalogueImages() {
    std::vector<std::string> names;
    pugi::xml_document doc;
    // An unreadable catalogue gives an empty list, so the test then reports each pattern row as
    // unnamed.
    if (!doc.load_file(assetPath("list_store_default.xml").c_str())) return names;
    for (pugi::xpath_node img : doc.select_nodes("//img"))
        names.push_back(img.node().text().get());
    return names;
}

TEST(Pictures, EverySharedPictureIsBuiltAndUsable) {
    ASSERT_EQ(IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), IMG_INIT_PNG | IMG_INIT_JPG);
    std::vector<AssetRow> rows;
    std::vector<std::string> unnamedPatterns;
    for (const AssetRow& row : builtOrNeededRows({"picture"})) {
        if (!row.pattern()) {
            rows.push_back(row);
            continue;
        }
        // Just the part before {k} is compared: a_{k}.png takes the images that start with a_,
        // whatever follows.
        const std::string prefix = row.name.substr(0, row.name.find("{k}"));
        bool any = false;
        for (const std::string& image : catalogueImages()) {
            if (!image.starts_with(prefix)) continue;
            AssetRow expanded = row;
            expanded.name = image;
            rows.push_back(expanded);
            any = true;
        }
        if (!any) unnamedPatterns.push_back(row.name + " (no catalogue entry names one)");
    }
    EXPECT_TRUE(unnamedPatterns.empty()) << joinNames(unnamedPatterns);

    // Decoded first, as a row may compare its size with another's.
    std::map<std::string, Picture> decoded;
    checkEveryBuiltRow(rows, [&](const AssetRow& row) {
        auto p = decode(row.name);
        ASSERT_TRUE(p) << "does not decode: " << IMG_GetError();
        decoded[row.name] = *p;
    });
    for (const AssetRow& row : rows) {
        if (!decoded.count(row.name)) continue;
        SCOPED_TRACE(row.name);
        checkPicture(row, decoded.at(row.name), decoded);
    }
    IMG_Quit();
}

}  // namespace
}  // namespace tests::assets
