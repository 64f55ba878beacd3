// How the logo and the balloons move where the game puts them. The logo plays its animation
// once, ends, and stays on screen at the splash page's placement on every aspect. A balloon
// waits out of sight below the screen, its rise carries it past the top, every pop leaves
// nothing visible, and the three colour sets differ. Drawn through the real renderer, the
// colour sets tint the balloon and the logo shows its yellow piece; the frames are saved under
// the build folder (asset-previews/) for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/assets/SkeletonFiles.h"
#include "tests/support/Harness.h"

namespace tests::assets {
namespace {

using engine::core::Rect;
using engine::skeleton::AnimationState;
using engine::skeleton::Skeleton;

// Steps the logo and balloon skeletons at 60 frames a second and works out where they land in a
// window: node position plus skeleton bounds times node scale, with y upwards. The first fixture
// draws nothing; it loads the data, and each case builds a fresh Posed so that no pose carries
// over. The balloon's animations share one state on separate tracks: 0 for the rise, 1 for the
// colour set, 2 for the pop. The second fixture puts real skeleton nodes in a running scene, steps
// the harness and reads pixels back from a screenshot.
constexpr float kFrame = 1.f / 60.f;

struct Window {
    float w, h;
    float ratio() const { return std::max(w, h) / std::min(w, h); }
};
const Window kWindows[] = {{1024, 768}, {1280, 800}, {1920, 1080}, {2560, 1600}, {2340, 1080}};

// A skeleton and its tracks, advanced on a manual clock the way the skeleton node does it:
// the pose is never reset, so whatever a finished animation keyed stays.
struct Posed {
    explicit Posed(const SkeletonFiles& f) : skeleton(f.data), state(f.data) {}
    // The order matters: time moves first, the pose is keyed from it, and the world transforms
    // follow from the pose. Otherwise the bounds read afterwards would belong to an earlier step.
    void advance(float dt) {
        state.update(dt);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
    }
    Skeleton skeleton;
    AnimationState state;
};

class SkeletonMotion : public ::testing::Test {
  protected:
    // Nothing is asserted here, so a missing balloon does not fail the logo's test; each test
    // asserts the data it uses.
    void SetUp() override {
        logo_ = loadSkeleton("LogoSpine.json", "LogoSpine.atlas");
        balloon_ = loadSkeleton("balloon.json", "balloon.atlas");
    }
    SkeletonFiles logo_, balloon_;
};

TEST_F(SkeletonMotion, LogoPlaysOnceEndsAndStaysOnScreen) {
    ASSERT_TRUE(logo_.data) << "LogoSpine.json is not built";
    const auto* animation = logo_.data->findAnimation("animation");
    ASSERT_TRUE(animation);
    EXPECT_GE(animation->duration, 1.5f) << "a few seconds";
    EXPECT_LE(animation->duration, 6.f) << "a few seconds";
    for (const Window& win : kWindows) {
        SCOPED_TRACE(std::to_string(int(win.w)) + "x" + std::to_string(int(win.h)));
        // 532 skeleton units cover 0.3 or 0.4 of the window's height: 1024x768 gives 768 / 532 *
        // 0.3 = 0.433, and 1280x800 gives 0.602.
        const float scale = win.h / 532.f * (win.ratio() < 1.43f ? 0.3f : 0.4f);
        Posed logo(logo_);
        int completions = 0;
        logo.state.setAnimation(0, "animation", false)->setCompleteListener([&](auto*) {
            ++completions;
        });
        // Running a second past the end checks the held pose too, and would count a second
        // completion if the animation looped within that time.
        for (float t = 0; t < animation->duration + 1.f; t += kFrame) {
            logo.advance(kFrame);
            const Rect b = logo.skeleton.bounds();
            ASSERT_GE(0.5f * win.w + b.getMinX() * scale, 0.f) << "at " << t << " s";
            ASSERT_LE(0.5f * win.w + b.getMaxX() * scale, win.w) << "at " << t << " s";
            // The node sits at 40% of the height. On 1280x800 that is 320 px, so at scale 0.602
            // the logo may reach 532 units below its origin.
            ASSERT_GE(0.4f * win.h + b.getMinY() * scale, 0.f) << "at " << t << " s";
            ASSERT_LE(0.4f * win.h + b.getMaxY() * scale, win.h) << "at " << t << " s";
        }
        EXPECT_EQ(completions, 1);
        EXPECT_LE(logo.skeleton.bounds().size.height, 532.f);
    }
}

TEST_F(SkeletonMotion, BalloonWaitsBelowTheScreenAndRisesPastItsTop) {
    ASSERT_TRUE(balloon_.data) << "balloon.json is not built";
    for (const char* rise : {"move up 1", "move up 2"}) {
        const auto* animation = balloon_.data->findAnimation(rise);
        ASSERT_TRUE(animation) << rise;
        for (const Window& win : kWindows) {
            for (float factor : {0.25f, 0.35f}) {
                SCOPED_TRACE(std::string(rise) + " on " + std::to_string(int(win.w)) + "x" +
                             std::to_string(int(win.h)) + " at " + std::to_string(factor));
                // 577 units span the given share of the width: 1280 * 0.25 / 577 = 0.555.
                const float scale = win.w * factor / 577.f;
                const float startY = (win.ratio() < 1.43f ? -0.15f : -0.2f) * win.h;
                Posed balloon(balloon_);
                balloon.state.setAnimation(1, "set 2", false);
                balloon.advance(kFrame);
                // On 1280x800 the node waits at -160 px, so at factor 0.25 the balloon's top must
                // stay under about 288 units. The larger factor leaves less room.
                EXPECT_LT(startY + balloon.skeleton.bounds().getMaxY() * scale, 0.f)
                    << "visible while it waits";
                bool done = false;
                balloon.state.setAnimation(0, rise, false)->setCompleteListener([&](auto*) {
                    done = true;
                });
                // The extra frame carries the clock past the duration even when that is no whole
                // number of frames.
                for (float t = 0; t <= animation->duration + kFrame; t += kFrame)
                    balloon.advance(kFrame);
                EXPECT_TRUE(done);
                // Here the smaller factor is the harder one: on 1280x800 the bottom must clear 800
                // + 160 = 960 px, which takes about 1731 units at scale 0.555.
                EXPECT_GT(startY + balloon.skeleton.bounds().getMinY() * scale, win.h)
                    << "still on screen when the rise ends";
            }
        }
    }
}

TEST_F(SkeletonMotion, EveryPopEndsWithNothingLeftToSeeOrTap) {
    ASSERT_TRUE(balloon_.data) << "balloon.json is not built";
    for (const char* pop : {"explosion 1", "explosion 2", "explosion 3", "deflate"}) {
        SCOPED_TRACE(pop);
        ASSERT_TRUE(balloon_.data->findAnimation(pop));
        Posed balloon(balloon_);
        balloon.state.setAnimation(1, "set 3", false);
        balloon.state.setAnimation(0, "move up 1", false);
        // One long step puts the rise under way, so the pop starts on a balloon that is already
        // moving.
        balloon.advance(2.f);
        bool done = false;
        balloon.state.setAnimation(2, pop, false)->setCompleteListener([&](auto*) { done = true; });
        balloon.advance(kFrame);
        EXPECT_GT(balloon.skeleton.bounds().size.width, 0.f) << "the pop itself shows";
        // The cap of 600 frames, 10 seconds, turns a pop that never completes into a failure
        // instead of an endless loop.
        for (int frame = 0; frame < 600 && !done; ++frame)
            balloon.advance(kFrame);
        ASSERT_TRUE(done);
        balloon.advance(kFrame);
        const Rect b = balloon.skeleton.bounds();
        // The product is 0 as soon as either side is, so bounds without width or without height
        // count as empty.
        EXPECT_EQ(b.size.width * b.size.height, 0.f) << "something stays visible";
    }
}

TEST_F(SkeletonMotion, TheThreeColourSetsDiffer) {
    ASSERT_TRUE(balloon_.data) << "balloon.json is not built";
    std::vector<std::vector<float>> looks;
    for (const char* set : {"set 1", "set 2", "set 3"}) {
        Posed balloon(balloon_);
        ASSERT_TRUE(balloon.state.setAnimation(1, set, false)) << set;
        balloon.advance(kFrame);
        std::vector<float> look;
        // The look is the red, green and blue of each slot in slot order, without alpha; one
        // differing channel in one slot is enough to tell two sets apart.
        for (const auto& slot : balloon.skeleton.slots())
            look.insert(look.end(), {slot.color.r, slot.color.g, slot.color.b});
        looks.push_back(look);
    }
    EXPECT_NE(looks[0], looks[1]);
    EXPECT_NE(looks[1], looks[2]);
    EXPECT_NE(looks[0], looks[2]);
}

// Drawn on a 1024 x 768 window over black; returns the pixel at window point (x, y), y up.
class DrawnSkeleton : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running with a null scene_.
        ASSERT_TRUE(harness_.ok());
        scene_ = engine::scene::Scene::create();
        engine::scene::Director::getInstance().runWithScene(scene_);
        harness_.step();
    }
    engine::skeleton::SkeletonAnimation* add(const char* json, const char* atlas, float scale) {
        auto* node = engine::skeleton::SkeletonAnimation::createWithJsonFile(json, atlas);
        if (!node) return nullptr;
        node->setPosition(512, 384);
        node->setScale(scale);
        scene_->addChild(node);
        return node;
    }
    std::array<int, 3> pixelAt(int x, int y, const std::string& saveAs) {
        engine::render::Image shot = harness_.screenshot();
        std::filesystem::create_directories(std::string(QUINTARO_BUILD_DIR) + "/asset-previews");
        shot.saveToFile(std::string(QUINTARO_BUILD_DIR) + "/asset-previews/" + saveAs,
                        engine::render::Image::Format::Png);
        // Image rows run from the top down, so y is flipped: in a 768 px high shot, y = 408 is row
        // 768 - 1 - 408 = 359. Each pixel takes 4 bytes.
        const std::uint8_t* p =
            shot.getData() + ((shot.getHeight() - 1 - y) * shot.getWidth() + x) * 4;
        return {p[0], p[1], p[2]};
    }
    testsupport::Harness harness_;
    engine::scene::Scene* scene_ = nullptr;
};

TEST_F(DrawnSkeleton, ColourSetsTintTheBalloonBody) {
    struct Case {
        const char* set;
        int lead, lag;  // colour channels: the lead one is well above the lagging one
        const char* file;
    };
    // Red, blue and yellow.
    for (const Case& c :
         {Case{"set 1", 0, 2, "balloon_set1.png"}, Case{"set 2", 2, 0, "balloon_set2.png"},
          Case{"set 3", 1, 2, "balloon_set3.png"}}) {
        SCOPED_TRACE(c.set);
        auto* balloon = add("balloon.json", "balloon.atlas", 0.8f);
        ASSERT_TRUE(balloon) << "balloon.json does not load";
        balloon->setPosition(512, 600);
        balloon->setAnimation(1, c.set, false);
        harness_.step();
        // The body's centre sits 240 units below the node.
        const auto px = pixelAt(512, static_cast<int>(600 - 240 * 0.8f), c.file);
        // Set 1 needs red over blue, set 2 blue over red, and set 3 green over blue, as yellow is
        // strong in green too. With the lagging channel at 60, the lead must be at least 101.
        EXPECT_GT(px[c.lead], px[c.lag] + 40) << px[0] << " " << px[1] << " " << px[2];
        // Taken away so that the next set's balloon is not drawn together with this one.
        balloon->removeFromParent();
    }
}

TEST_F(DrawnSkeleton, LogoEndsOnItsYellowPiece) {
    auto* logo = add("LogoSpine.json", "LogoSpine.atlas", 768.f / 532.f * 0.3f);
    ASSERT_TRUE(logo) << "LogoSpine.json does not load";
    // The 4:3 splash placement again: half of 1024, and 40% of 768 cut to a whole pixel.
    logo->setPosition(512, 307);
    logo->setAnimation(0, "animation", false);
    harness_.runFor(5.f);
    // Beside the face, inside the piece's body.
    const auto px = pixelAt(512 + static_cast<int>(90 * 768.f / 532.f * 0.3f), 307, "logo_end.png");
    EXPECT_GT(px[0], 180);
    EXPECT_GT(px[1], 140);
    EXPECT_LT(px[2], 120);
}

}  // namespace
}  // namespace tests::assets
