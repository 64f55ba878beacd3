#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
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
constexpr const char* kAtlas = "page.png\nsize: 64,64\nred\n  xy: 8, 8\n  size: 40, 40\n";

class SkeletonNodeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(harness_.ok());
        folder_ = harness_.writableFolder() + "/skel/";
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ + "thing.json") << kJson;
        std::ofstream(folder_ + "thing.atlas") << kAtlas;
        ASSERT_TRUE(
            tests::writePagePicture(folder_ + "page.png", 64, 64, {{8, 8, 40, 40, 255, 0, 0}}));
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
    node->setAnimation(0, "rise", false)->setCompleteListener([&](engine::skeleton::TrackEntry*) {
        ++completed;
    });
    harness_.step();
    engine::render::Image shot = harness_.screenshot();
    auto pixel = [&](int x, int yFromBottom) {
        const std::uint8_t* p =
            shot.getData() + ((shot.getHeight() - 1 - yFromBottom) * shot.getWidth() + x) * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(200, 200), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixel(200, 260), (std::vector<int>{0, 0, 0}));

    node->setTimeScale(2.f);  // the one-second rise now takes half a second
    harness_.runFor(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(node->getSkeletonBounds().getMidY(), 100.f, 1e-3);
    shot = harness_.screenshot();
    EXPECT_EQ(pixel(200, 300), (std::vector<int>{255, 0, 0}));
    harness_.runFor(1.f);
    EXPECT_EQ(completed, 1) << "a one-shot completes once";
}

TEST_F(SkeletonNodeTest, OffStageItDoesNotAdvance) {
    engine::core::RefPtr<SkeletonAnimation> node(
        SkeletonAnimation::createWithJsonFile("thing.json", "thing.atlas"));
    ASSERT_TRUE(node);
    node->setAnimation(0, "rise", false);
    harness_.runFor(1.f);
    EXPECT_NEAR(node->getSkeletonBounds().getMidY(), 0.f, 1e-3);
}

TEST_F(SkeletonNodeTest, MissingOrDamagedFilesGiveNull) {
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
        tests::LogCapture log;
        EXPECT_EQ(SkeletonAnimation::createWithJsonFile(json, atlas), nullptr);
        EXPECT_GE(log.problems(), 1u);
    }
}

}  // namespace
