// The snow preset as the theme scene runs it: where flakes are born and where they go, how
// many are alive for a rate and a time, lives that never go negative, gravity changed while it
// snows, and every flake drawn in one draw call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/particles/ParticleSnow.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

using engine::core::Vec2;
using engine::particles::Particle;
using engine::particles::ParticleSnow;

namespace tests {
namespace {

constexpr float kW = 320, kH = 240;

class SnowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(harness_.ok());
        scene_ = engine::scene::Scene::create();
        engine::scene::Director::getInstance().runWithScene(scene_);
        harness_.step();
    }

    // The numbers the farm-in-winter theme gives its snow.
    ParticleSnow* themeSnow() {
        ParticleSnow* snow = ParticleSnow::create();
        snow->setTotalParticles(60);
        snow->setLife(5);
        snow->setLifeVar(10);
        snow->setGravity({0, -10});
        snow->setSpeed(50);
        snow->setSpeedVar(50);
        snow->setEmissionRate(snow->getTotalParticles() / snow->getLife());
        scene_->addChild(snow, 2);
        return snow;
    }

    // Flakes that live far longer than any test, so none melt while counting.
    ParticleSnow* lastingSnow(unsigned total, float rate) {
        ParticleSnow* snow = ParticleSnow::create();
        snow->setTotalParticles(total);
        snow->setLife(1000);
        snow->setLifeVar(0);
        snow->setEmissionRate(rate);
        scene_->addChild(snow, 2);
        return snow;
    }

    testsupport::Harness harness_{{kW, kH}};
    engine::scene::Scene* scene_ = nullptr;
};

TEST_F(SnowTest, PresetSpansTheTopEdgeAndFallsDown) {
    ParticleSnow* snow = lastingSnow(500, 120);
    EXPECT_EQ(snow->getPosition(), Vec2(kW / 2, kH + 10));
    EXPECT_EQ(snow->getPosVar(), Vec2(kW / 2, 0));

    harness_.runFor(2.f);
    ASSERT_GT(snow->getParticleCount(), 200u);
    float minX = kW, maxX = 0;
    for (const Particle& p : snow->getParticles()) {
        Vec2 world = snow->convertToWorldSpace(p.position);
        minX = std::min(minX, world.x);
        maxX = std::max(maxX, world.x);
        EXPECT_LT(p.velocity.y, 0.f);
        // Born on the line above the window and moving down from it since.
        EXPECT_LE(world.y, kH + 10);
    }
    // Spread over the whole width.
    EXPECT_LT(minX, kW * 0.05f);
    EXPECT_GT(maxX, kW * 0.95f);

    // The newest flake is still above the top edge.
    snow->setEmissionRate(30);
    snow->resetSystem();
    harness_.step(2);
    ASSERT_EQ(snow->getParticleCount(), 1u);
    Vec2 first = snow->convertToWorldSpace(snow->getParticles()[0].position);
    EXPECT_GT(first.y, kH + 5);
    harness_.runFor(3.f);
    EXPECT_LT(snow->convertToWorldSpace(snow->getParticles()[0].position).y, first.y - 5);
}

TEST_F(SnowTest, RateTimesTimeParticlesAliveUpToTheTotal) {
    ParticleSnow* snow = lastingSnow(60, 12);
    for (int second = 1; second <= 4; ++second) {
        harness_.runFor(1.f);
        EXPECT_NEAR(static_cast<float>(snow->getParticleCount()), 12.f * second, 1.f) << second;
    }
    harness_.runFor(6.f);
    EXPECT_EQ(snow->getParticleCount(), 60u);

    // Fewer allowed: the surplus goes at once.
    snow->setTotalParticles(20);
    EXPECT_EQ(snow->getParticleCount(), 20u);
}

TEST_F(SnowTest, ThemeNumbersNeverGiveNegativeLivesOrTooManyFlakes) {
    ParticleSnow* snow = themeSnow();
    EXPECT_FLOAT_EQ(snow->getEmissionRate(), 12.f);
    std::size_t most = 0;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        harness_.step();
        most = std::max(most, snow->getParticleCount());
        for (const Particle& p : snow->getParticles())
            ASSERT_GE(p.timeToLive, 0.f) << frame;
        ASSERT_LE(snow->getParticleCount(), 60u);
    }
    // Lives of 5 +- 10 s at 12 a second keep a good crowd up.
    EXPECT_GT(most, 20u);
}

TEST_F(SnowTest, LeavesTheCLibraryGeneratorToTheGame) {
    // The game seeds rand() itself for its gravity changes; the snow must not draw from it.
    std::srand(7);
    int expected = std::rand();
    std::srand(7);
    themeSnow();
    harness_.runFor(2.f);
    EXPECT_EQ(std::rand(), expected);
}

TEST_F(SnowTest, GravityChangedWhileSnowingBendsTheFlakes) {
    // Two snows from the same fixed seed move alike until one gets a side wind.
    ParticleSnow* still = lastingSnow(60, 12);
    ParticleSnow* windy = lastingSnow(60, 12);
    for (ParticleSnow* snow : {still, windy})
        snow->setGravity({0, -10});
    harness_.runFor(2.f);
    ASSERT_EQ(still->getParticleCount(), windy->getParticleCount());
    windy->setGravity({11, -10});
    EXPECT_EQ(windy->getGravity(), Vec2(11, -10));
    harness_.runFor(1.f);

    const auto& a = still->getParticles();
    const auto& b = windy->getParticles();
    ASSERT_GE(a.size(), 24u);
    for (std::size_t i = 0; i < 24; ++i) {
        // Flakes alive through the whole second of wind gained 11 points/s sideways and about
        // half of that in distance; the fall is untouched.
        EXPECT_NEAR(b[i].velocity.x - a[i].velocity.x, 11.f, 0.3f) << i;
        EXPECT_NEAR(b[i].position.x - a[i].position.x, 5.5f, 0.4f) << i;
        EXPECT_FLOAT_EQ(b[i].position.y, a[i].position.y) << i;
    }
}

TEST_F(SnowTest, AllFlakesDrawInOneDrawCall) {
    TempFolder folder;
    engine::render::Image flake;
    std::vector<std::uint8_t> white(8 * 8 * 4, 255);
    ASSERT_TRUE(flake.initWithRawData(white.data(), 8, 8));
    ASSERT_TRUE(flake.saveToFile(folder.file("fire.png"), engine::render::Image::Format::Png));
    auto& files = engine::storage::FileUtils::getInstance();
    auto saved = files.getSearchPaths();
    files.prependSearchPath(folder.path());

    ParticleSnow* snow = themeSnow();
    snow->setTexture(engine::render::TextureCache::getInstance().addImage("fire.png"));
    ASSERT_NE(snow->getTexture(), nullptr);
    harness_.runFor(4.f);
    ASSERT_GT(snow->getParticleCount(), 10u);
    const auto& stats = harness_.renderer().getLastFrameStats();
    EXPECT_EQ(stats.drawCalls, 1u);
    EXPECT_EQ(stats.quads, snow->getParticleCount());

    // And the flakes are on the screen, white on the empty window.
    engine::render::Image shot = harness_.screenshot();
    int bright = 0;
    for (std::size_t i = 0; i < shot.getDataLength(); i += 4)
        bright += shot.getData()[i] > 100;
    EXPECT_GT(bright, 20);
    files.setSearchPaths(saved);
}

}  // namespace
}  // namespace tests
