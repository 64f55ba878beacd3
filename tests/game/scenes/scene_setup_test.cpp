// How a theme's scene is set up: objects on their painted spots and at their sizes on 4:3,
// 16:10 and 18:9 windows, proportions kept where the background is stretched, the Christmas
// snow and its drift, themes without a scene, and missing sheets, frames, pictures and sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace scenes_test {
namespace {

using engine::core::Size;
using engine::core::Vec2;
using engine::scene::Node;

// How a row places its object. W, H: the window; bw, bh: the background picture's pixels.
enum class Form {
    Picture,         // (W X / bw, H Y / bh)
    PictureTop,      // (W X / bw, H - H Y / bh): Y pixels below the top edge
    Screen,          // (X W, Y H)
    ScreenPictureY,  // (X W, H Y / bh)
    Hanging,         // (X W, H - h / 2): hanging from the top edge
    Inside,          // (X, Y) in the background's own pixels, as its child
};

struct PlaceCase {
    int theme;
    const char* file;
    int nth;
    Form form;
    float x, y;
    float heightDivisor;  // its height is H / this; 0: no scale of its own
    Vec2 anchor = {0.5f, 0.5f};
    int z = 0;
};

const PlaceCase kPlaces[] = {
    {1, "sanim7_farm.png", 0, Form::PictureTop, 85, 71, 5},
    {1, "sanim4_farm.png", 0, Form::Screen, 1 / 2.5f, 0.95f, 12},
    {2, "anim1_1", 0, Form::Picture, 220, 40, 8},
    {2, "sanim3_seabed.png", 0, Form::Screen, 1 - 1 / 12.f, 1 - 1 / 3.5f, 5},
    {3, "anim1_1", 0, Form::Screen, 15.5f / 20, 0.1f, 2},
    {3, "sanim3_xmas.png", 0, Form::Hanging, 17.5f / 20, 0, 3.5f},
    {3, "sanim1_xmas.png", 0, Form::Hanging, 18.5f / 20, 0, 2.5f},
    {4, "sanim8_garden.png", 0, Form::Inside, 944, 450, 0},
    {4, "sanim4_garden.png", 0, Form::Picture, 90, 390, 12, {0.5f, 0.f}},
    {4, "anim1_1", 7, Form::Picture, 992, 66, 14, {0.5f, 0.f}, 1},
    {4, "anim1_1", 9, Form::Picture, 1010, 213, 14, {0.5f, 0.f}},
    {5, "sanim3_safari.png", 0, Form::PictureTop, 76, 108, 2.2f},
    {5, "anim1_1", 0, Form::PictureTop, 955, 570, 7},
    {6, "sanim10_monster.png", 0, Form::ScreenPictureY, 0.5f, 563, 10},
    {6, "sanim4_monster.png", 0, Form::Inside, 245, 372, 0, {0.5f, 0.5f}, 1},
    {6, "sanim6_monster.png", 0, Form::Picture, 100, 220, 3.5f},
    {7, "anim10_1", 0, Form::Inside, 200, 401, 0, {0.5f, 0.5f}, 1},
    {7, "anim7_1", 0, Form::Inside, 890, 60, 0, {0.5f, 0.5f}, 1},
    {8, "sanim1_woods.png", 0, Form::Picture, 60, 200, 6, {0.5f, 0.f}},
    {8, "sanim5_woods.png", 0, Form::Picture, 897, 239, 8},
    {9, "anim_uovo1.png", 0, Form::Picture, 93, 125, 5.5f},
    {9, "anim_lapilli3.png", 0, Form::Inside, 514, 614, 0, {0.5f, 1.f}},
};

const Size kWindows[] = {{1024, 768}, {1280, 800}, {1600, 800}};

std::string name(const Size& s) {
    return std::to_string(int(s.width)) + "x" + std::to_string(int(s.height));
}

class ScenePlacement : public SceneTest, public ::testing::WithParamInterface<Size> {};

TEST_P(ScenePlacement, ObjectsSitOnTheirPaintedSpotsAtTheirSizes) {
    const Size window = GetParam();
    start(window);
    const float W = window.width, H = window.height;
    int built = 0;
    for (const PlaceCase& c : kPlaces) {
        if (c.theme != built) {
            buildTheme(c.theme);
            built = c.theme;
        }
        SCOPED_TRACE(std::to_string(c.theme) + " " + c.file + " #" + std::to_string(c.nth));
        kovas::KOVAS_TouchObject* o = object(c.file, c.nth);
        ASSERT_NE(o, nullptr);
        engine::scene::Sprite* background = selector_()->getSfondoPuzzle();
        const Size picture = background->getContentSize();
        const float h = o->getBoundingBox().size.height;
        Vec2 expected;
        switch (c.form) {
            case Form::Picture:
                expected = {W * c.x / picture.width, H * c.y / picture.height};
                break;
            case Form::PictureTop:
                expected = {W * c.x / picture.width, H - H * c.y / picture.height};
                break;
            case Form::Screen:
                expected = {c.x * W, c.y * H};
                break;
            case Form::ScreenPictureY:
                expected = {c.x * W, H * c.y / picture.height};
                break;
            case Form::Hanging:
                expected = {c.x * W, H - h / 2};
                break;
            case Form::Inside:
                expected = {c.x, c.y};
                break;
        }
        EXPECT_EQ(o->getParent() == background, c.form == Form::Inside);
        EXPECT_NEAR(o->getPositionX(), expected.x, 0.01f);
        EXPECT_NEAR(o->getPositionY(), expected.y, 0.01f);
        if (c.heightDivisor > 0)
            EXPECT_NEAR(h, H / c.heightDivisor, 0.01f);
        else
            EXPECT_FLOAT_EQ(o->getScale(), 1.f);
        EXPECT_EQ(o->getAnchorPoint(), c.anchor);
        EXPECT_EQ(o->getLocalZOrder(), c.z);
        EXPECT_FALSE(o->getDiscardTouchOnAlphaChannel());
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScenePlacement, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return name(info.param); });

// Drawn at the background's average stretch: as wide for its height as its picture.
class KeptProportions : public SceneTest, public ::testing::WithParamInterface<Size> {};

TEST_P(KeptProportions, OnAStretchedBackgroundMoonProfessorAndPterodactyl) {
    start(GetParam());
    for (int theme : {6, 9}) {
        buildTheme(theme);
        std::vector<const Node*> nodes;
        if (theme == 6) {
            // The moon is the background's first child.
            nodes.push_back(selector_()->getSfondoPuzzle()->getChildren().front());
        } else {
            nodes.push_back(object("anim_prof.png"));
            nodes.push_back(object("anim_ptero.png"));
        }
        for (const Node* node : nodes) {
            ASSERT_NE(node, nullptr);
            const auto world = node->getNodeToWorldAffineTransform();
            const float sx = std::hypot(world.a, world.b), sy = std::hypot(world.c, world.d);
            EXPECT_NEAR(sx / sy, 1.f, 1e-3f) << "theme " << theme;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, KeptProportions, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return name(info.param); });

TEST_F(SceneTest, TheSnowFallsAndDriftsAnewEvery2Seconds) {
    start({1280, 800});
    buildTheme(3);
    const double built = now();
    engine::particles::ParticleSystem* snow = selector_()->getSnowEmitter();
    ASSERT_NE(snow, nullptr);
    EXPECT_EQ(snow->getParent(), page_);
    EXPECT_EQ(snow->getLocalZOrder(), 2);
    EXPECT_EQ(snow->getTotalParticles(), 60u);
    EXPECT_FLOAT_EQ(snow->getLife(), 5.f);
    EXPECT_FLOAT_EQ(snow->getLifeVar(), 10.f);
    EXPECT_FLOAT_EQ(snow->getSpeed(), 50.f);
    EXPECT_FLOAT_EQ(snow->getSpeedVar(), 50.f);
    EXPECT_FLOAT_EQ(snow->getEmissionRate(), 12.f);
    EXPECT_NE(snow->getTexture(), nullptr);
    EXPECT_EQ(snow->getGravity(), Vec2(0.f, -10.f));

    // A sentinel the drift cannot give shows each new drift the moment it comes.
    const Vec2 sentinel(99.f, 99.f);
    for (int period = 1; period <= 4; ++period) {
        SCOPED_TRACE(period);
        snow->setGravity(sentinel);
        runUntil(built, 2.0 * period - 0.05);
        EXPECT_EQ(snow->getGravity(), sentinel);
        runUntil(built, 2.0 * period + 0.05);
        const Vec2 g = snow->getGravity();
        EXPECT_FLOAT_EQ(g.y, -10.f);
        EXPECT_EQ(g.x, std::round(g.x));
        EXPECT_LE(std::abs(g.x), 11.f);
    }
    EXPECT_GT(snow->getParticleCount(), 0u);

    // Drawn many times over, the drift is a whole number from -11 to 11 either way.
    bool left = false, right = false;
    for (int i = 0; i < 400; ++i) {
        selector_()->changeSnowGravity();
        const Vec2 g = snow->getGravity();
        ASSERT_EQ(g.x, std::round(g.x));
        ASSERT_LE(std::abs(g.x), 11.f);
        ASSERT_FLOAT_EQ(g.y, -10.f);
        left |= g.x < 0;
        right |= g.x > 0;
    }
    EXPECT_TRUE(left && right);
}

TEST_F(SceneTest, IndicesOutsideTheNineThemesBuildNoScene) {
    start({1280, 800});
    // 10 is a picture of the child's own, with a background of its own and no scene either.
    for (int theme : {0, 11, -1}) {
        SCOPED_TRACE(theme);
        engine::render::SpriteFrameCache::getInstance().addSpriteFramesWithFile("carota.plist");
        buildTheme(theme);
        EXPECT_TRUE(tapObjects().empty());
        EXPECT_EQ(engine::render::SpriteFrameCache::getInstance().getSpriteFrameCount(), 0u);
        // Only the dinoland background stands on the page.
        EXPECT_EQ(page_->getChildrenCount(), 1u);
    }
}

TEST_F(SceneTest, TheToggledPropsAndHiddenCharactersStartInvisibleYetTappable) {
    start({1280, 800});
    struct Case {
        int theme;
        const char* file;
        int tag;  // the hidden overlay's, or 0 for the object itself
        int opacity;
    };
    const Case cases[] = {{4, "sanim8_garden.png", 1, 0},   {4, "sanim10_garden.png", 1, 0},
                          {6, "sanim4_monster.png", 1, 0},  {6, "sanim6_monster.png", 1, 0},
                          {6, "anim1_2_monster.png", 0, 0}, {9, "anim_lapilli3.png", 0, 2},
                          {9, "anim_lapilli3.png", 1, 0},   {9, "anim_lapilli3.png", 2, 0}};
    int built = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::string(" ") + std::to_string(c.tag));
        if (c.theme != built) buildTheme(built = c.theme);
        kovas::KOVAS_TouchObject* o = object(c.file);
        ASSERT_NE(o, nullptr);
        const Node* shown = c.tag ? o->getChildByTag(c.tag) : o;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getOpacity(), c.opacity);
        EXPECT_TRUE(o->isVisible());
    }
    EXPECT_TRUE(selector_()->getLizardVisible());
}

// The game's built assets copied one by one into a folder that is the whole search path, so
// a test decides which files exist.
class ScantAssets {
  public:
    ScantAssets() : saved_(files().getSearchPaths()) {
        source_ = files().fullPathForFilename("bg_puzzle_seabed_16_10.jpg");
        source_ = std::filesystem::path(source_).parent_path().string();
        files().setSearchPaths({folder_.path()});
    }
    ~ScantAssets() { files().setSearchPaths(saved_); }
    void copy(const std::string& file) const {
        std::filesystem::copy_file(std::filesystem::path(source_) / file, folder_.file(file));
    }
    // The sheet without the named frames (their keys renamed).
    void copyWithout(const std::string& file, const std::vector<std::string>& frames) const {
        std::ifstream in(std::filesystem::path(source_) / file);
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string text = buffer.str();
        for (const std::string& frame : frames) {
            const std::string key = "<key>" + frame + "</key>";
            const std::size_t at = text.find(key);
            if (at != std::string::npos)
                text.replace(at, key.size(), "<key>gone-" + frame + "</key>");
        }
        folder_.write(file, text);
    }

  private:
    static engine::storage::FileUtils& files() { return engine::storage::FileUtils::getInstance(); }
    tests::TempFolder folder_;
    std::string source_;
    std::vector<std::string> saved_;
};

TEST_F(SceneTest, MissingSheetsFramesPicturesAndSoundsLeaveTheRestOfTheSceneWorking) {
    start({1280, 800});
    tests::LogCapture log;
    auto assets = std::make_unique<ScantAssets>();
    // Seabed: no crab sheet, no puffer fish picture, no sea-horse sound.
    for (const char* f :
         {"bg_puzzle_seabed_16_10.jpg", "sanim1_seabed.png", "sanim2_seabed.png",
          "sanim3_seabed.png", "sanim4_seabed.png", "sanim6_seabed.png", "bubbles.mp3"})
        assets->copy(f);
    buildTheme(2);
    EXPECT_EQ(object("anim1_1"), nullptr);
    EXPECT_EQ(object("sanim5_seabed.png"), nullptr);
    EXPECT_TRUE(log.mentions(engine::core::LogCode::AssetMissing, "Granchio_Granchio.plist"));
    EXPECT_TRUE(log.mentions(engine::core::LogCode::AssetMissing, "sanim5_seabed.png"));
    EXPECT_EQ(tapObjects().size(), 5u);
    // A sound played before would still be in the mixer's cache.
    audio()->unloadEffect("cavalluccio.mp3");
    audio()->unloadEffect("bubbles.mp3");

    kovas::KOVAS_TouchObject* horse = object("sanim2_seabed.png");
    ASSERT_NE(horse, nullptr);
    h().tap(onWindow(horse));
    h().runFor(0.5f);
    EXPECT_NE(horse->getRotation(), 0.f) << "it turns without its sound";
    EXPECT_TRUE(log.mentions(engine::core::LogCode::AudioPlayFailed, "cavalluccio.mp3"));
    kovas::KOVAS_TouchObject* bubbles = object("sanim1_seabed.png");
    const Vec2 from = bubbles->getPosition();
    h().tap(onWindow(bubbles));
    h().runFor(0.3f);
    EXPECT_GT(bubbles->getPositionY(), from.y);
    EXPECT_EQ(sounds_->count("bubbles.mp3"), 1u);

    // Christmas: the present's sheet lacks its later frames, the rabbit's its first one.
    assets.reset();
    assets = std::make_unique<ScantAssets>();
    for (const char* f : {"bg_puzzle_xmas_16_10.jpg", "babboXmasPacco.png", "coniglioPacco.png"})
        assets->copy(f);
    std::vector<std::string> later;
    for (int i = 2; i <= 11; ++i)
        later.push_back("anim1_" + std::to_string(i));
    assets->copyWithout("babboXmasPacco.plist", later);
    assets->copyWithout("coniglioPacco.plist", {"anim2_1"});
    buildTheme(3);
    EXPECT_EQ(object("anim2_1"), nullptr);
    EXPECT_TRUE(log.mentions(engine::core::LogCode::AssetMissing, "coniglioPacco.plist"));
    kovas::KOVAS_TouchObject* present = object("anim1_1");
    ASSERT_NE(present, nullptr);
    const engine::core::Rect first = present->getTextureRect();
    h().tap(onWindow(present));
    for (int frame = 0; frame < 120; ++frame) {
        h().step();
        ASSERT_EQ(present->getTextureRect(), first) << "it stays on the one frame it has";
    }
    EXPECT_TRUE(log.mentions(engine::core::LogCode::AssetMissing, "anim1_2"));
    EXPECT_NE(selector_()->getSnowEmitter(), nullptr);

    // No background at all: nothing to place, and no crash.
    assets.reset();
    assets = std::make_unique<ScantAssets>();
    buildTheme(9);
    EXPECT_TRUE(tapObjects().empty());
    EXPECT_TRUE(log.mentions(engine::core::LogCode::AssetMissing, "bg_puzzle_dinoland_16_10.jpg"));
}

}  // namespace
}  // namespace scenes_test
