// Damaged skeletons and atlases found by fuzzing (tests/data/skeleton): sizes that wrap round
// an int, key times too small to divide by, colours below 0 or eased past 1, hulls and
// triangle indices far beyond the mesh. Each is refused or brought into range with one log
// line, and the skeleton still loads and plays where it can.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/storage/FileUtils.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PagePicture.h"

namespace {

using namespace engine::skeleton;
using engine::core::LogCode;

const std::string kData = std::string(QUINTARO_TEST_DATA_DIR) + "/skeleton/";

// A file that cannot be opened yields empty text, which a test expecting a refusal could otherwise
// take for success.
std::string fixture(const std::string& name) {
    std::ifstream in(kData + name);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

// Written as a negated range test so that NaN counts as outside; NaN compares false with
// everything, and asking for v < 0 or v > 1 would let it through.
bool withinUnit(const engine::core::Color4F& c) {
    for (float v : {c.r, c.g, c.b, c.a})
        if (!(v >= 0.f && v <= 1.f)) return false;
    return true;
}

// With x at 8 and a width of 2147483647, a 32-bit sum of the two wraps to a negative number, which
// is less than the page's 64; the region must be refused all the same. The turned case has size
// 32x4, which covers 4 across and 32 down, more than the page's 16.
TEST(HostileAtlasTest, RegionsThatOnlyFitByWrappingRoundAreRefused) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"height near the int limit", fixture("atlas-size-overflow.atlas")},
        {"x near the int limit", fixture("atlas-xy-overflow.atlas")},
        {"width near the int limit", "p.png\nsize: 64,64\nr\n  xy: 8, 0\n  size: 2147483647, 4\n"},
        {"negative position", "p.png\nsize: 64,64\nr\n  xy: -8, 0\n  size: 4, 4\n"},
        {"too long once turned",
         "p.png\nsize: 64,16\nr\n  rotate: true\n  xy: 0, 0\n"
         "  size: 32, 4\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tests::LogCapture log;
        EXPECT_FALSE(Atlas::parse(c.text, c.name));
        EXPECT_EQ(log.count(LogCode::SkeletonInvalid), 1u);
    }
    // Size 4x32 covers 32 across and 4 down once turned, so it fits a 64x16 page although it would
    // be too tall upright.
    EXPECT_TRUE(
        Atlas::parse("p.png\nsize: 64,16\nr\n  rotate: true\n  xy: 0, 0\n  size: 4, 32\n"
                     "  \n",
                     "turned to fit"))
        << "a turned region is checked by the area it covers on its page";
}

// Each file is paired with a check of the loaded data or its playback. The check runs after the
// log counts are compared, so whatever playback might log does not enter into them.
TEST(HostileSkeletonTest, OutOfRangeNumbersLoadBroughtIntoRangeWithOneLogLine) {
    const struct {
        const char* file;
        std::function<void(const std::shared_ptr<const SkeletonData>&)> check;
    } cases[] = {
        {"skeleton-tiny-key-time.json",
         [](const auto& data) {
             // The key lands on 0: a pose, complete at the first update.
             EXPECT_EQ(data->findAnimation("a")->duration, 0.f);
             Skeleton skeleton(data);
             AnimationState state(data);
             int completed = 0;
             state.setAnimation(0, "a", true)->setCompleteListener([&](TrackEntry*) {
                 ++completed;
             });
             // The animation loops with a duration of 0, so every update is already at its end;
             // three updates must still report a single completion.
             for (int i = 0; i < 3; ++i)
                 state.update(1.f / 60);
             state.apply(skeleton);
             EXPECT_EQ(completed, 1);
             EXPECT_FLOAT_EQ(skeleton.findBone("root")->rotation, 5.f);
         }},
        {"skeleton-negative-colour.json",
         [](const auto& data) {
             for (const char* slot : {"body", "burst", "shreds"}) {
                 const engine::core::Color4F c = data->slots()[data->findSlot(slot)].color;
                 EXPECT_EQ(c.r + c.g + c.b + c.a, 4.f) << slot << " shows white";
             }
             EXPECT_TRUE(data->findAnimation("explosion 1")) << "the rest loads";
         }},
        {"skeleton-colour-curve-overshoot.json",
         [](const auto& data) {
             Skeleton skeleton(data);
             AnimationState state(data);
             state.setAnimation(0, "x", false);
             // Apply comes before update, so frame 0 is tested at time 0 and frame 60 after one
             // second.
             for (int i = 0; i <= 60; ++i) {
                 state.apply(skeleton);
                 EXPECT_TRUE(withinUnit(skeleton.slots()[1].color)) << "frame " << i;
                 state.update(1.f / 60);
             }
         }},
        {"skeleton-hull-overflow.json",
         [](const auto& data) {
             // hullLength counts coordinates, two to a vertex, so 6 stands for the three vertices
             // that worldVertices returns below.
             EXPECT_EQ(data->findAttachment(0, "m")->hullLength, 6) << "the whole mesh";
             // Both temporary skeletons last until the end of the full expression, so the slot
             // taken from one stays valid during the call.
             EXPECT_EQ(Skeleton(data).worldVertices(Skeleton(data).slots()[0]).size(), 3u);
         }},
        {"skeleton-hull-huge.json",
         [](const auto& data) { EXPECT_EQ(data->findAttachment(0, "m")->hullLength, 6); }},
        {"skeleton-triangles-huge.json",
         [](const auto& data) {
             const AttachmentData* mesh = data->findAttachment(0, "m");
             EXPECT_TRUE(mesh->triangles.empty()) << "its one triangle names a missing vertex";
             EXPECT_EQ(mesh->hullLength, 6) << "the outline is still there to hit";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        tests::LogCapture log;
        auto data = SkeletonData::parse(fixture(c.file), c.file);
        ASSERT_TRUE(data);
        EXPECT_EQ(log.count(LogCode::SkeletonValueClamped), 1u);
        EXPECT_EQ(log.problems(), 1u);
        c.check(data);
    }
}

// Of the values here, 1e300 and -1e39 exceed the float range of about 3.4e38, ffzzffff has letters
// that are no hex digits, and a list of four indices does not divide into triangles. After
// loading, half a second is played to see that nothing out of range reaches the bones or slots.
TEST(HostileSkeletonTest, OutOfRangeValuesInlineAreClampedToo) {
    const struct {
        const char* name;
        const char* json;
    } cases[] = {
        {"bone far away",
         R"({"bones": [{"name": "r", "x": 1e300}], "slots": [], "animations": {}})"},
        {"key value far away",
         R"({"bones": [{"name": "r"}], "animations": {"a": {"bones": {"r": {"translate":
            [{"time": 0, "x": -1e39, "y": 0}]}}}}})"},
        {"negative key time",
         R"({"bones": [{"name": "r"}], "animations": {"a": {"bones": {"r": {"rotate":
            [{"time": -3, "angle": 1}]}}}}})"},
        {"colour with a stray letter",
         R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r", "color": "ffzzffff"}]})"},
        {"colour too short", R"({"bones": [{"name": "r"}],
            "slots": [{"name": "s", "bone": "r", "color": "fff"}]})"},
        {"hull not a whole number", R"({"bones": [{"name": "r"}],
            "slots": [{"name": "s", "bone": "r"}], "skins": {"default": {"s": {"m": {
            "type": "mesh", "vertices": [0, 0, 1, 0, 1, 1], "uvs": [0, 0, 1, 0, 1, 1],
            "triangles": [0, 1, 2], "hull": 1.5}}}}})"},
        {"triangles not in threes", R"({"bones": [{"name": "r"}],
            "slots": [{"name": "s", "bone": "r"}], "skins": {"default": {"s": {"m": {
            "type": "mesh", "vertices": [0, 0, 1, 0, 1, 1], "uvs": [0, 0, 1, 0, 1, 1],
            "triangles": [0, 1, 2, 0]}}}}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tests::LogCapture log;
        auto data = SkeletonData::parse(c.json, c.name);
        ASSERT_TRUE(data);
        EXPECT_EQ(log.count(LogCode::SkeletonValueClamped), 1u);
        Skeleton skeleton(data);
        AnimationState state(data);
        for (const auto& [name, animation] : data->animations())
            state.setAnimation(0, name, true);
        state.update(0.5f);
        // apply writes the pose into the skeleton and updateWorldTransform derives worldX and
        // worldY from it, so the bones can be judged only after both.
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        // An infinite or NaN position fails this comparison too.
        for (const Bone& bone : skeleton.bones())
            EXPECT_LE(std::abs(bone.worldX) + std::abs(bone.worldY), 2e6f);
        for (const Slot& slot : skeleton.slots())
            EXPECT_TRUE(withinUnit(slot.color));
    }
}

// The balloon-shaped fixtures drawn on a grey backdrop: their body shows the colour the slot
// really has, not a wrapped-round channel.
class HostileSkeletonDrawTest : public ::testing::Test {
  protected:
    // Fills a folder with the two skeletons, an atlas and its page, then puts it first in the
    // search path so that they load by bare name. The eight regions share one white 4x4 square, so
    // the colour on screen comes from the slot and not from the picture.
    void SetUp() override {
        ASSERT_TRUE(harness_.ok());
        const std::string folder = harness_.writableFolder() + "/balloonish/";
        std::filesystem::create_directories(folder);
        std::ofstream atlas(folder + "white.atlas");
        atlas << "white.png\nsize: 4,4\n";
        for (const char* region :
             {"string", "body", "body_deflated", "shine", "burst_1", "burst_2", "shreds", "flash"})
            atlas << region << "\n  xy: 0, 0\n  size: 4, 4\n";
        // Flushes the text to disk before the loader opens the file.
        atlas.close();
        ASSERT_TRUE(
            tests::writePagePicture(folder + "white.png", 4, 4, {{0, 0, 4, 4, 255, 255, 255}}));
        for (const char* file :
             {"skeleton-negative-colour.json", "skeleton-colour-curve-overshoot.json"})
            std::filesystem::copy_file(kData + file, folder + file);
        engine::storage::FileUtils::getInstance().prependSearchPath(folder);
        scene_ = engine::scene::Scene::create();
        // Mid grey differs from both the white and the black that the tests expect, so a body that
        // was not drawn cannot pass.
        scene_->addChild(engine::scene::LayerColor::create({128, 128, 128, 255}));
        engine::scene::Director::getInstance().runWithScene(scene_);
        harness_.step();
    }

    // The body's centre sits 254 points below the node.
    std::vector<int> bodyPixel() {
        engine::render::Image shot = harness_.screenshot();
        // Screenshot rows run from the top, so the height is flipped: 600 - 254 = 346 from the
        // bottom is row 767 - 346 = 421. Column 512 is the node's x, a row has 1024 pixels and a
        // pixel 4 bytes. The position set in add and these numbers must change together.
        const std::uint8_t* p = shot.getData() + ((768 - 1 - (600 - 254)) * 1024 + 512) * 4;
        return {p[0], p[1], p[2]};
    }

    // Uses EXPECT and returns null because ASSERT works only in functions returning void; callers
    // assert the pointer themselves.
    SkeletonAnimation* add(const std::string& file) {
        SkeletonAnimation* node = SkeletonAnimation::createWithJsonFile(file, "white.atlas");
        EXPECT_TRUE(node);
        if (!node) return nullptr;
        node->setPosition(512, 600);
        scene_->addChild(node);
        return node;
    }

    testsupport::Harness harness_;
    engine::scene::Scene* scene_ = nullptr;
};

TEST_F(HostileSkeletonDrawTest, ABrokenColourShowsWhite) {
    ASSERT_TRUE(add("skeleton-negative-colour.json"));
    harness_.step();
    EXPECT_EQ(bodyPixel(), (std::vector<int>{255, 255, 255}));
}

// A channel below 0 turned straight into a byte could wrap: -0.1 * 255 is about -25, which becomes
// 231 and shows bright. Black at 0.5 and again at 1.1 seconds shows the channel held at 0.
TEST_F(HostileSkeletonDrawTest, AnOvershootingColourCurveStopsAtBlack) {
    SkeletonAnimation* node = add("skeleton-colour-curve-overshoot.json");
    ASSERT_TRUE(node);
    node->setAnimation(0, "x", false);
    harness_.runFor(0.5f);  // eased far beyond black by now
    EXPECT_EQ(bodyPixel(), (std::vector<int>{0, 0, 0}));
    harness_.runFor(0.6f);
    EXPECT_EQ(bodyPixel(), (std::vector<int>{0, 0, 0}));
}

}  // namespace
