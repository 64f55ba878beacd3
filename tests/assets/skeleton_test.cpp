// Every shared skeleton loads through the engine's readers with its atlas, has the animations
// and bones its row checks name, finds every region attachment on its page at one common pixel
// density, and its atlas page decodes at the size the atlas states.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/assets/AssetTable.h"
#include "tests/assets/SkeletonFiles.h"

namespace tests::assets {
namespace {

using engine::skeleton::AttachmentData;
using engine::skeleton::Timeline;

// Loads each skeleton with its atlas and compares the two, while a row that is itself an atlas is
// parsed alone and has its page pictures decoded. The atlas name comes from the row's atlas check
// or, without one, from the skeleton's own name with the extension swapped, so b.json goes with
// b.atlas. Loading is asserted before the detailed checks, which use the data and the atlas
// without testing them again. The last test needs no asset files: it feeds written-out rows to the
// parser to pin down how checks are read.
std::string atlasNameFor(const AssetRow& row) {
    return row.value("atlas").value_or(row.name.substr(0, row.name.rfind('.')) + ".atlas");
}

void checkSkeleton(const AssetRow& row, const SkeletonFiles& files) {
    for (const std::string& a : row.list("animations"))
        EXPECT_TRUE(files.data->findAnimation(a)) << "no animation \"" << a << "\"";
    // findBone gives an index, so 0 is a valid bone and a negative result means there is none.
    for (const std::string& b : row.list("bones"))
        EXPECT_GE(files.data->findBone(b), 0) << "no bone \"" << b << "\"";
    if (row.has("root-still")) {
        const int root = files.data->findBone("root");
        for (const auto& [name, animation] : files.data->animations())
            for (const Timeline& t : animation.timelines)
                EXPECT_FALSE(t.type == Timeline::Type::Rotate && t.index == root)
                    << "\"" << name << "\" turns root, which the game tilts itself";
    }
    // Parts are drawn from regions at one density: a region of another shape or scale would
    // come out squashed or blurred.
    double density = 0;
    for (std::size_t slot = 0; slot < files.data->slots().size(); ++slot) {
        for (const auto& [name, att] : files.data->attachmentsOf(static_cast<int>(slot))) {
            if (att.type != AttachmentData::Type::Region) continue;
            const auto* region = files.atlas->findRegion(att.path);
            // A missing region is reported and passed over, so one run lists them all.
            if (!region) {
                ADD_FAILURE() << "no atlas region " << att.path;
                continue;
            }
            EXPECT_FALSE(region->rotated) << att.path;
            // Pixels per unit: a region 200 px wide on a 100 unit part gives 2. The first region's
            // width sets the density that its own height and the later regions must match.
            const double dx = region->width / att.width, dy = region->height / att.height;
            if (density == 0) density = dx;
            // The tolerance is one pixel of the region: at density 2, a 50 unit part may be about
            // 99 to 101 px wide.
            EXPECT_NEAR(dx, density, 1.0 / att.width) << att.path;
            EXPECT_NEAR(dy, density, 1.0 / att.height) << att.path;
        }
    }
    // A skeleton without a matched region leaves density at 0 and fails here.
    EXPECT_GE(density, 1.0) << "parts should have at least one pixel per unit";
}

void checkAtlasPages(const engine::skeleton::Atlas& atlas) {
    for (const auto& page : atlas.pages()) {
        SCOPED_TRACE(page.file);
        SDL_Surface* surface = IMG_Load(assetPath(page.file).c_str());
        if (!surface) {
            ADD_FAILURE() << "page does not decode: " << IMG_GetError();
            continue;
        }
        EXPECT_EQ(surface->w, page.width);
        EXPECT_EQ(surface->h, page.height);
        // Amask is 0 for a format without an alpha channel, palette images included.
        EXPECT_TRUE(surface->format->Amask) << "page needs alpha";
        SDL_FreeSurface(surface);
    }
}

TEST(Skeletons, EverySharedSkeletonLoadsWithItsAnimationsBonesAndRegions) {
    checkEveryBuiltRow(builtOrNeededRows({"skeleton"}), [](const AssetRow& row) {
        if (row.name.ends_with(".atlas")) {
            auto atlas = engine::skeleton::Atlas::parse(*readFile(assetPath(row.name)), row.name);
            ASSERT_TRUE(atlas) << "atlas does not parse";
            checkAtlasPages(*atlas);
            return;
        }
        const std::string atlasName = atlasNameFor(row);
        const SkeletonFiles files = loadSkeleton(row.name, atlasName);
        // The ASSERT leaves just this lambda, before checkSkeleton could use a null pointer.
        ASSERT_TRUE(files.data && files.atlas) << "does not load with " << atlasName;
        checkSkeleton(row, files);
    });
}

TEST(Skeletons, RowChecksNameAnimationsBonesAndAtlas) {
    // Semicolons part the checks and commas the items of a list, so names such as "move up 1" keep
    // their spaces.
    const AssetRow row = *parseRow(
        "b.json\tskeleton\tall\tneeded\t-\tanimations set 1, move up 1; bones root; root-still");
    EXPECT_EQ(row.list("animations"), (std::vector<std::string>{"set 1", "move up 1"}));
    EXPECT_EQ(row.list("bones"), std::vector<std::string>{"root"});
    EXPECT_TRUE(row.has("root-still"));
    // A check is matched by its whole name, so root-still does not count as root.
    EXPECT_FALSE(row.has("root"));
    EXPECT_EQ(atlasNameFor(row), "b.atlas");
    EXPECT_EQ(atlasNameFor(*parseRow("b.json\tskeleton\tall\tneeded\t-\tatlas c.atlas")),
              "c.atlas");
}

}  // namespace
}  // namespace tests::assets
