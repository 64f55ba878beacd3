// Every shared skeleton loads through the engine's readers with its atlas, has the animations
// and bones its row names, finds every region attachment on its page at one common pixel
// density, and its atlas page decodes at the size the atlas states.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/assets/AssetTable.h"
#include "tests/assets/SkeletonFiles.h"

namespace tests::assets {
namespace {

using engine::skeleton::AttachmentData;
using engine::skeleton::Timeline;

struct Names {
    std::vector<std::string> animations;
    std::vector<std::string> bones;
};

// Quoted names before "bone named" are animations, after it bones.
Names namesIn(const std::string& requirements) {
    Names names;
    const std::size_t bonePart = requirements.find("bone named");
    static const std::regex quoted("\"([^\"]+)\"");
    for (std::sregex_iterator it(requirements.begin(), requirements.end(), quoted), end; it != end;
         ++it) {
        const bool bone =
            bonePart != std::string::npos && static_cast<std::size_t>(it->position()) > bonePart;
        (bone ? names.bones : names.animations).push_back((*it)[1]);
    }
    return names;
}

std::string atlasNameFor(const AssetRow& row) {
    std::smatch m;
    if (std::regex_search(row.requirements, m, std::regex(R"(with ([A-Za-z0-9_.-]+\.atlas))")))
        return m[1];
    return row.name.substr(0, row.name.rfind('.')) + ".atlas";
}

void checkSkeleton(const AssetRow& row, const SkeletonFiles& files) {
    const Names names = namesIn(row.requirements);
    for (const std::string& a : names.animations)
        EXPECT_TRUE(files.data->findAnimation(a)) << "no animation \"" << a << "\"";
    for (const std::string& b : names.bones)
        EXPECT_GE(files.data->findBone(b), 0) << "no bone \"" << b << "\"";
    if (row.requirements.find("no animation should key root rotation") != std::string::npos) {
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
            if (!region) {
                ADD_FAILURE() << "no atlas region " << att.path;
                continue;
            }
            EXPECT_FALSE(region->rotated) << att.path;
            const double dx = region->width / att.width, dy = region->height / att.height;
            if (density == 0) density = dx;
            EXPECT_NEAR(dx, density, 1.0 / att.width) << att.path;
            EXPECT_NEAR(dy, density, 1.0 / att.height) << att.path;
        }
    }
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
        ASSERT_TRUE(files.data && files.atlas) << "does not load with " << atlasName;
        checkSkeleton(row, files);
    });
}

TEST(Skeletons, RowNamesSplitIntoAnimationsAndBones) {
    const Names n =
        namesIn(R"(animations: "set 1", "move up 1" (the rise); a bone named "root" (x))");
    EXPECT_EQ(n.animations, (std::vector<std::string>{"set 1", "move up 1"}));
    EXPECT_EQ(n.bones, std::vector<std::string>{"root"});
}

}  // namespace
}  // namespace tests::assets
