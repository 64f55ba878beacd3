/*
 * Writes small skeleton, atlas and page files into a temporary folder, loads them by name through
 * the search path, and checks the result in screenshots, bounds and counts of drawn frames. The
 * fixture prepares one plain skeleton and a running scene; tests that need other shapes write
 * their own files and hand colour probes to expectDrawn(). Nodes advance with the harness's frames
 * and only while they are in the scene, so a test adds its node before it steps. The remaining
 * tests cover files shared between nodes, a finished animation that lets drawing stop, and files
 * that cannot be loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonFiles.h"
#include "engine/storage/FileUtils.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PagePicture.h"

namespace {

using engine::skeleton::SkeletonAnimation;

// One 40x40 red region on a bone that "rise" lifts by 100 points over one second.
constexpr const char* kJson = R"({
  "bones": [{"name": "root"}, {"name": "body", "parent": "root"}],
  "slots": [{"name": "body", "bone": "body", "attachment": "red"}],
  "skins": {"default": {"body": {"red": {"width": 40, "height": 40}}}},
  "animations": {"rise": {"bones": {"body": {"translate": [
      {"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 100}]}}}}
})";
// The region's name is the one the skeleton's attachment asks for, and its rectangle is the one
// SetUp paints red on the page.
constexpr const char* kAtlas = "page.png\nsize: 64,64\nred\n  xy: 8, 8\n  size: 40, 40\n";

class SkeletonNodeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(harness_.ok());
        folder_ = harness_.writableFolder() + "/skel/";
        // The folder must exist before the streams open, as they do not create it, and the files
        // must be written before anything loads them.
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ + "thing.json") << kJson;
        std::ofstream(folder_ + "thing.atlas") << kAtlas;
        ASSERT_TRUE(
            tests::writePagePicture(folder_ + "page.png", 64, 64, {{8, 8, 40, 40, 255, 0, 0}}));
        // Put in front, so that bare names such as thing.json are found in this folder first.
        engine::storage::FileUtils::getInstance().prependSearchPath(folder_);
        scene_ = engine::scene::Scene::create();
        engine::scene::Director::getInstance().runWithScene(scene_);
        harness_.step();
    }

    testsupport::Harness harness_;
    std::string folder_;
    engine::scene::Scene* scene_ = nullptr;
};

TEST_F(SkeletonNodeTest, DrawsItsRegionWhereTheBoneIsAndAnimatesOnTheFrameClock) {
    auto* node = SkeletonAnimation::createWithJsonFile("thing.json", "thing.atlas");
    ASSERT_TRUE(node);
    node->setPosition(200, 200);
    scene_->addChild(node);
    int completed = 0;
    // The listener hangs on the track entry that setAnimation returns, so it hears of this one run
    // of the animation.
    node->setAnimation(0, "rise", false)->setCompleteListener([&](engine::skeleton::TrackEntry*) {
        ++completed;
    });
    harness_.step();
    engine::render::Image shot = harness_.screenshot();
    // Holds shot by reference, so after a new screenshot is assigned the same call reads the new
    // picture. Rows are stored from the top, hence the flip: yFromBottom 0 reads the last row.
    auto pixel = [&](int x, int yFromBottom) {
        const std::uint8_t* p =
            shot.getData() + ((shot.getHeight() - 1 - yFromBottom) * shot.getWidth() + x) * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(200, 200), (std::vector<int>{255, 0, 0}));
    // The region reaches 20 points from its centre, up to about 220 at the start of the rise, so
    // 260 is still background.
    EXPECT_EQ(pixel(200, 260), (std::vector<int>{0, 0, 0}));

    node->setTimeScale(2.f);  // the one-second rise now takes half a second
    harness_.runFor(0.5f);
    EXPECT_EQ(completed, 1);
    // The bounds are in the node's own space: 100 is the height of the lift, without the node's
    // own y of 200. On screen the centre is at 300, which the next probe reads.
    EXPECT_NEAR(node->getSkeletonBounds().getMidY(), 100.f, 1e-3);
    shot = harness_.screenshot();
    EXPECT_EQ(pixel(200, 300), (std::vector<int>{255, 0, 0}));
    harness_.runFor(1.f);
    EXPECT_EQ(completed, 1) << "a one-shot completes once";
}

// A page holding a skeleton's files keeps them read and their pictures loaded past a page
// change, so its nodes made later read nothing; files written anew are read anew.
TEST_F(SkeletonNodeTest, HeldFilesServeLaterNodesUntilTheirTextChanges) {
    auto files = engine::skeleton::SkeletonFiles::load("thing.json", "thing.atlas");
    ASSERT_TRUE(files);
    // Kept as a bare pointer, which adds no hold on the texture: only the files object can keep it
    // through the clearing below.
    engine::render::Texture2D* page = files->page(0);
    engine::render::TextureCache::getInstance().removeUnusedTextures();
    EXPECT_EQ(engine::render::TextureCache::getInstance().getTextureForKey(folder_ + "page.png"),
              page);
    // The same object, not an equal one: the second load must not read and build the files again.
    EXPECT_EQ(engine::skeleton::SkeletonFiles::load("thing.json", "thing.atlas"), files);
    auto* node = SkeletonAnimation::createWithJsonFile("thing.json", "thing.atlas");
    ASSERT_TRUE(node);
    // One more newline gives the same skeleton but a different text, and that alone must cause a
    // new load.
    std::ofstream(folder_ + "thing.json") << kJson << "\n";
    auto again = engine::skeleton::SkeletonFiles::load("thing.json", "thing.atlas");
    ASSERT_TRUE(again);
    // The old object is still held here, so the new one cannot have taken over its address and the
    // comparison is sound.
    EXPECT_NE(again, files);
}

TEST_F(SkeletonNodeTest, AFinishedOneShotLetsThePageRest) {
    engine::scene::Director& director = engine::scene::Director::getInstance();
    // With this mode on, didDrawLastFrame() tells whether the node reported a change of pose.
    director.setRedrawOnlyOnChange(true);
    auto* node = SkeletonAnimation::createWithJsonFile("thing.json", "thing.atlas");
    ASSERT_TRUE(node);
    scene_->addChild(node);
    node->setAnimation(0, "rise", false);
    int drawn = 0;
    for (int frame = 0; frame < 30; ++frame) {
        harness_.step();
        drawn += director.didDrawLastFrame();
    }
    EXPECT_GE(drawn, 29) << "a rising bone draws every frame";
    // Half of the one-second rise has been played; this second finishes it and leaves time to come
    // to rest.
    harness_.runFor(1.f);
    drawn = 0;
    for (int frame = 0; frame < 30; ++frame) {
        harness_.step();
        drawn += director.didDrawLastFrame();
    }
    EXPECT_EQ(drawn, 0) << "the last pose is on screen already";
    // Code turning a bone the animation does not key shows at once.
    node->findBone("body")->rotation = 30.f;
    // The rotation was a plain write to a field with no call after it, so the step itself has to
    // notice that the pose differs.
    harness_.step();
    EXPECT_TRUE(director.didDrawLastFrame());
}

// Red, green and blue without alpha, in the form that the screenshot's pixels are turned into for
// comparison.
const std::vector<int> kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kBlack{0, 0, 0};

struct Probe {
    engine::core::Vec2 offset;  // from the node, in points
    std::vector<int> colour;
    const char* why;
};

// Shows the skeleton at (300, 300) on the black window and checks the colour at each probe.
void expectDrawn(testsupport::Harness& harness, engine::scene::Scene* scene,
                 const std::string& name, const std::vector<Probe>& probes) {
    // A failed assertion leaves only this helper, not the test that called it.
    auto* node = SkeletonAnimation::createWithJsonFile(name + ".json", name + ".atlas");
    ASSERT_TRUE(node);
    node->setPosition(300, 300);
    scene->addChild(node);
    harness.step();
    const engine::render::Image shot = harness.screenshot();
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.why);
        // Points count as pixels here and rows run from the top: the probe (-12, 8) reads column
        // 288 in the row 308 above the last.
        const int x = 300 + int(p.offset.x), y = shot.getHeight() - 1 - (300 + int(p.offset.y));
        const std::uint8_t* pixel = shot.getData() + (y * shot.getWidth() + x) * 4;
        EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2]}), p.colour);
    }
}

// Vertices 0 to 3 are the bottom, right, top and left tips and 4 is the centre. Texture v runs
// downwards, so the bottom tip has v = 1 and the top tip v = 0; a flipped v would swap red with
// blue and green with white.
TEST_F(SkeletonNodeTest, MeshesDrawTheirTrianglesWithTheirTextureCoordinates) {
    // A diamond fan of four triangles round a centre vertex, over a 40x40 region painted in
    // four quarters: red top-left, green top-right, blue bottom-left, white bottom-right.
    std::ofstream(folder_ + "gem.json") << R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "gem", "bone": "root", "attachment": "gem"}],
      "skins": {"default": {"gem": {"gem": {"type": "mesh", "hull": 4,
          "vertices": [0, -40, 40, 0, 0, 40, -40, 0, 0, 0],
          "uvs": [0.5, 1, 1, 0.5, 0.5, 0, 0, 0.5, 0.5, 0.5],
          "triangles": [4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0]}}}}
    })";
    std::ofstream(folder_ + "gem.atlas")
        << "gem.png\nsize: 48,48\ngem\n  xy: 4, 4\n  size: 40, 40\n";
    ASSERT_TRUE(tests::writePagePicture(folder_ + "gem.png", 48, 48,
                                        {{4, 4, 20, 20, 255, 0, 0},
                                         {24, 4, 20, 20, 0, 255, 0},
                                         {4, 24, 20, 20, 0, 0, 255},
                                         {24, 24, 20, 20, 255, 255, 255}}));
    // Traced for (-12, 8): u = 0.5 - 12/80 = 0.35 and v = 0.5 - 8/80 = 0.4, which is page pixel
    // (18, 20), in the red quarter. The diamond holds the points whose distances across and up add
    // to less than 40: (-8, 28) gives 36, (30, 30) gives 60. Drawn as a full square, that last
    // point would be green.
    expectDrawn(
        harness_, scene_, "gem",
        {
            {{-12, 8}, kRed, "upper left"},
            {{12, 8}, kGreen, "upper right"},
            {{-12, -8}, kBlue, "lower left"},
            {{12, -8}, kWhite, "lower right"},
            {{-8, 28}, kRed, "near the top corner"},
            {{30, 30}, kBlack, "inside the square round the diamond, outside its triangles"},
            {{-30, -30}, kBlack, "the other corner of that square"},
        });
}

TEST_F(SkeletonNodeTest, RotatedRegionsDrawUpright) {
    // A 20x40 picture, red above blue, stored a quarter turn clockwise: on the page it is 40
    // wide and 20 high, blue on the left, red on the right. The page is too small to hold it
    // upright.
    std::ofstream(folder_ + "flag.json") << R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "flag", "bone": "root", "attachment": "flag"}],
      "skins": {"default": {"flag": {"flag": {"width": 20, "height": 40}}}}
    })";
    // The size is that of the upright picture; with rotate it takes 40 by 20 on the page, from (4,
    // 4) to (44, 24).
    std::ofstream(folder_ + "flag.atlas")
        << "flag.png\nsize: 48,28\nflag\n  rotate: true\n  xy: 4, 4\n  size: 20, 40\n";
    ASSERT_TRUE(tests::writePagePicture(folder_ + "flag.png", 48, 28,
                                        {{4, 4, 20, 20, 0, 0, 255}, {24, 4, 20, 20, 255, 0, 0}}));
    // Drawn as it lies on the page, the region would be 40 wide and 20 high: it would cover (15,
    // 0) and miss (-5, 18). Upright it reaches 10 to each side and 20 up and down.
    expectDrawn(harness_, scene_, "flag",
                {
                    {{0, 10}, kRed, "upper half"},
                    {{0, -10}, kBlue, "lower half"},
                    {{-5, 18}, kRed, "upper left"},
                    {{5, -18}, kBlue, "lower right"},
                    {{15, 0}, kBlack, "beyond its 20-point width"},
                    {{0, 25}, kBlack, "above its 40-point height"},
                });
}

TEST_F(SkeletonNodeTest, OffStageItDoesNotAdvance) {
    // No scene holds this node, so the RefPtr is what keeps it alive while the frames run.
    engine::core::RefPtr<SkeletonAnimation> node(
        SkeletonAnimation::createWithJsonFile("thing.json", "thing.atlas"));
    ASSERT_TRUE(node);
    node->setAnimation(0, "rise", false);
    harness_.runFor(1.f);
    // On stage, the same second would have lifted the middle to 100.
    EXPECT_NEAR(node->getSkeletonBounds().getMidY(), 0.f, 1e-3);
}

TEST_F(SkeletonNodeTest, MissingOrDamagedFilesGiveNull) {
    // A well-formed skeleton whose attachment x has no region in thing.atlas, which knows only
    // red, so the failure comes from matching the two files and not from reading them.
    std::ofstream(folder_ + "holes.json")
        << R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r", "attachment": "x"}],
              "skins": {"default": {"s": {"x": {"width": 1, "height": 1}}}}})";
    const std::pair<const char*, const char*> cases[] = {
        {"absent.json", "thing.atlas"},
        {"thing.json", "absent.atlas"},
        {"thing.atlas", "thing.atlas"},  // not a skeleton
        {"holes.json", "thing.atlas"},   // attachment without an atlas region
    };
    for (auto [json, atlas] : cases) {
        SCOPED_TRACE(json);
        // Made anew for each case, so that messages of one case cannot satisfy the check of the
        // next.
        tests::LogCapture log;
        EXPECT_EQ(SkeletonAnimation::createWithJsonFile(json, atlas), nullptr);
        // Null alone is not enough: each failure must also leave at least one problem in the log.
        EXPECT_GE(log.problems(), 1u);
    }
}

}  // namespace
