/*
 * Feeds small skeleton, animation and atlas texts to the engine's parsers and checks the poses and
 * values that come out. A parsed SkeletonData is shared read-only: a Skeleton holds the pose made
 * from it, and an AnimationState holds the tracks playing over it. Time moves only in update(),
 * which takes seconds since the last call. The pose changes only when apply() writes the tracks
 * into a skeleton, so the tests call the two in that order before they read bones or slots.
 * Listeners run from update() alone and need no skeleton.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace engine::skeleton;
using engine::core::LogCode;

// A root with one child bone, a region on the child and a bounding box on the root.
constexpr const char* kSkeleton = R"({
  "skeleton": {"spine": "3.8"},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 100, "rotation": 90}
  ],
  "slots": [
    {"name": "body", "bone": "arm", "attachment": "red"},
    {"name": "hit", "bone": "root", "attachment": "box"}
  ],
  "skins": {"default": {
    "body": {"red": {"width": 20, "height": 10}, "blue": {"width": 40, "height": 40}},
    "hit": {"box": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 10, 0, 0, 10]}}
  }},
  "animations": {
    "spin": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "rise": {"bones": {"arm": {"translate": [
        {"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 2, "x": 0, "y": 50}]}}},
    "swap": {"slots": {"body": {"attachment": [{"time": 0.5, "name": "blue"}],
                                 "color": [{"time": 0, "color": "ffffffff"},
                                           {"time": 1, "color": "ff000000"}]}}},
    "ease": {"bones": {"arm": {"translate": [
        {"time": 0, "x": 0, "y": 0, "curve": [0.25, 0, 0.75, 1]}, {"time": 1, "x": 100, "y": 0}]}}}
  }
})";

// Parses the text anew on each call, so no two tests share data. A failed parse gives null.
std::shared_ptr<const SkeletonData> load() {
    return SkeletonData::parse(kSkeleton, "test");
}

TEST(SkeletonDataTest, WorldTransformFollowsTheBoneHierarchy) {
    auto data = load();
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // The arm sits at (100, 0) turned a quarter counter-clockwise: its 20x10 region stands up.
    engine::core::Rect box = skeleton.bounds();
    // The region has no offset, so it is centred on the arm. After the quarter turn its height of
    // 10 spans x, 100 - 5 to 100 + 5, and its width of 20 spans y, -10 to 10. If the root's
    // bounding box counted, the least x would be 0.
    EXPECT_NEAR(box.getMinX(), 95, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 105, 1e-3);
    EXPECT_NEAR(box.getMinY(), -10, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 10, 1e-3);
    // The bounding-box attachment gives outlines but not bounds.
    EXPECT_EQ(skeleton.worldVertices(skeleton.slots()[1]).size(), 3u);
}

TEST(SkeletonDataTest, DamagedFilesAreRejectedWithALogLine) {
    // In turn: text that is not JSON, a skeleton with no bones, a parent that no bone bears, an
    // attachment type the parser does not take, and an animation for a bone that does not exist,
    // which is refused even though its key list is empty.
    const char* damaged[] = {
        "not json",
        R"({"bones": []})",
        R"({"bones": [{"name": "a", "parent": "missing"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
            "skins": {"default": {"s": {"x": {"type": "clipping"}}}}})",
        R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"b": {"rotate": []}}}}})",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // A new capture for each text keeps the counts below from adding up over the loop.
        tests::LogCapture log;
        EXPECT_EQ(SkeletonData::parse(text, "damaged"), nullptr);
        EXPECT_EQ(log.count(LogCode::SkeletonInvalid), 1u);
        // Together with the count above, this says the one problem logged is the rejection itself:
        // a damaged file must not bring a trail of further messages.
        EXPECT_EQ(log.problems(), 1u);
    }
}

TEST(SkeletonDataTest, TimelinesTheGameDoesNotPlayAreSkippedWithALogLine) {
    // Each animation turns the root a quarter in one second beside something unknown.
    constexpr const char* kTurn =
        R"("rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}])";
    // The unknown part comes before the turn in each text, so a parser that gave up at it would
    // lose the rotation too. The four cases are a bone timeline, a slot timeline, a whole deform
    // section, and two unknown sections at once.
    const std::string unknown[] = {
        std::string(R"("bones": {"root": {"shear": [{"time": 0, "x": 5}], )") + kTurn + "}}",
        std::string(R"("slots": {"body": {"rgb2": [{"time": 0, "light": "ffffff"}]}}, )") +
            R"("bones": {"root": {)" + kTurn + "}}",
        std::string(R"("deform": {"default": {}}, "bones": {"root": {)") + kTurn + "}}",
        std::string(R"("drawOrder": [], "events": [], "bones": {"root": {)") + kTurn + "}}",
    };
    for (const std::string& animation : unknown) {
        SCOPED_TRACE(animation);
        const std::string text = R"({"bones": [{"name": "root"}],
            "slots": [{"name": "body", "bone": "root"}],
            "animations": {"turn": {)" +
                                 animation + "}}}";
        tests::LogCapture log;
        auto data = SkeletonData::parse(text, "unknown");
        ASSERT_TRUE(data);
        // At least one, not exactly one, because a single animation may hold several unknown
        // parts, as the last case does.
        EXPECT_GE(log.count(LogCode::SkeletonPartSkipped), 1u);
        EXPECT_EQ(log.count(LogCode::SkeletonPartSkipped), log.problems());
        Skeleton skeleton(data);
        AnimationState state(data);
        ASSERT_TRUE(state.setAnimation(0, "turn", false));
        state.update(0.5f);
        state.apply(skeleton);
        // Half a second into a turn from 0 to 90 degrees in one second gives 45.
        EXPECT_NEAR(skeleton.findBone("root")->rotation, 45.f, 1e-3) << "the rest plays";
    }
}

// A moment on the animation's clock, counted from its start in seconds, with the root rotation in
// degrees expected there.
struct Frame {
    float t;
    float expected;
};

TEST(AnimationStateTest, TimelinesInterpolateLinearSteppedAndBezier) {
    auto data = load();
    Skeleton skeleton(data);
    AnimationState state(data);
    // Three tracks play at once. Only "spin" keys the root, so the other two must leave the
    // rotation checked below alone.
    state.setAnimation(0, "spin", false);
    state.setAnimation(1, "rise", false);
    state.setAnimation(2, "ease", false);
    // The turn is linear: 0.25 of 90 degrees is 22.5. The moment at 3 s lies past the last key,
    // where the final 90 must hold.
    const Frame spin[] = {{0.25f, 22.5f}, {0.5f, 45.f}, {1.f, 90.f}, {3.f, 90.f}};
    float now = 0;
    for (const Frame& f : spin) {
        // update() wants the time passed, not the moment reached, so the steps here are 0.25,
        // 0.25, 0.5 and 2.
        state.update(f.t - now);
        now = f.t;
        state.apply(skeleton);
        EXPECT_NEAR(skeleton.findBone("root")->rotation, f.expected, 1e-3) << "t=" << f.t;
    }
    // Stepped holds the first key until the second; the eased key is symmetric about t=0.5.
    skeleton.setToSetupPose();
    // A new state carries none of the three tracks above, so what it applies to the reset skeleton
    // comes from "rise" alone.
    AnimationState fresh(data);
    fresh.setAnimation(1, "rise", false);
    // Just short of the second key at 2 s. Linear interpolation would already have lifted the arm
    // to 47.5.
    fresh.update(1.9f);
    fresh.apply(skeleton);
    EXPECT_NEAR(skeleton.findBone("arm")->y, 0.f, 1e-4);
    AnimationState eased(data);
    eased.setAnimation(0, "ease", false);
    eased.update(0.5f);
    eased.apply(skeleton);
    // Translate keys are offsets from the setup pose, where the arm has x = 100. Halfway through,
    // the symmetric curve has covered half of the 100 units, which gives 150.
    EXPECT_NEAR(skeleton.findBone("arm")->x, 100.f + 50.f, 0.05f);
    eased.update(0.25f);
    eased.apply(skeleton);
    // At t = 0.75 the curve has covered about 82 units, against 75 for a straight line, so the
    // strict lower bound of 175 rejects linear playback. The upper bound of 185 also shows that
    // the second apply() starts from the setup x again and not from the 150 left by the first.
    EXPECT_LT(skeleton.findBone("arm")->x, 100.f + 75.f + 10.f);
    EXPECT_GT(skeleton.findBone("arm")->x, 100.f + 75.f);
}

TEST(AnimationStateTest, SlotTimelinesSwapAttachmentsAndColour) {
    auto data = load();
    Skeleton skeleton(data);
    AnimationState state(data);
    state.setAnimation(0, "swap", false);
    state.update(0.25f);
    state.apply(skeleton);
    EXPECT_EQ(skeleton.slots()[0].attachment->name, "red") << "before the first attachment key";
    // The last two digits of a colour are its alpha, which goes from ff to 00 in one second. A
    // quarter of the way leaves 0.75.
    EXPECT_NEAR(skeleton.slots()[0].color.a, 0.75f, 1e-3);
    // Brings the clock to 0.75 s, past the attachment key at 0.5 s. Attachments switch at their
    // key and are not blended.
    state.update(0.5f);
    state.apply(skeleton);
    EXPECT_EQ(skeleton.slots()[0].attachment->name, "blue");
}

TEST(AnimationStateTest, BoneValuesSetByCodeSurviveUnlessKeyed) {
    auto data = load();
    Skeleton skeleton(data);
    AnimationState state(data);
    state.setAnimation(0, "rise", false);
    // "rise" keys only the arm. Ten frames of apply() must not put the root back to its setup
    // rotation of 0, or game code could not steer a bone while an animation plays.
    skeleton.findBone("root")->rotation = 12.f;
    for (int i = 0; i < 10; ++i) {
        state.update(1.f / 60);
        state.apply(skeleton);
    }
    EXPECT_FLOAT_EQ(skeleton.findBone("root")->rotation, 12.f);
}

TEST(AnimationStateTest, CompletionListenersFireOnceForOneShotsAndEveryLoopForLoops) {
    auto data = load();
    AnimationState state(data);
    int once = 0, looped = 0;
    // setAnimation() returns the new track entry, so the listener can be chained on. That works
    // only for a known name, since an unknown one gives null.
    state.setAnimation(0, "spin", false)->setCompleteListener([&](TrackEntry*) { ++once; });
    state.setAnimation(1, "rise", true)->setCompleteListener([&](TrackEntry*) { ++looped; });
    // Set after both tracks were started, so it must act on entries that are already playing.
    state.setTimeScale(2.f);  // spin lasts 0.5 s, rise 1 s
    for (int i = 0; i < 150; ++i)
        state.update(1.f / 60);  // 2.5 s
    EXPECT_EQ(once, 1);
    // 2.5 s at double speed is 5 s of animation. The 2 s loop ends at 2 and 4, and the third round
    // is still under way. The one-shot ended long before and must not report again.
    EXPECT_EQ(looped, 2);
}

// A null entry leaves the track empty, so a caller that waits for completion has to check the
// result first.
TEST(AnimationStateTest, UnknownAnimationGivesNullAndNeverCompletes) {
    auto data = load();
    AnimationState state(data);
    EXPECT_EQ(state.setAnimation(0, "animation", false), nullptr);
    EXPECT_EQ(state.getCurrent(0), nullptr);
}

TEST(AnimationStateTest, AListenerMayReplaceItsOwnTrack) {
    auto data = load();
    AnimationState state(data);
    int chained = 0;
    // The listener runs inside update() and replaces the very entry that called it, so update()
    // must cope with its current track changing under it.
    state.setAnimation(0, "spin", false)->setCompleteListener([&](TrackEntry*) {
        state.setAnimation(0, "rise", false)->setCompleteListener([&](TrackEntry*) { ++chained; });
    });
    // 240 frames are 4 s: "spin" takes 1 s and "rise" 2 s more, which leaves about a second in
    // which a wrong second completion would show.
    for (int i = 0; i < 240; ++i)
        state.update(1.f / 60);
    EXPECT_EQ(chained, 1);
}

TEST(AtlasTest, ReadsPagesAndRegionsInBothRectangleForms) {
    // "red" gives its place and size on separate lines, "blue" gives x, y, width and height on
    // one. The text opens with a blank line, which must not count as a page name.
    auto atlas = Atlas::parse(
        "\nballoon.png\nsize: 256,128\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
        "red\n  rotate: false\n  xy: 2, 4\n  size: 100, 120\n  orig: 100, 120\n"
        "blue\n  bounds: 104, 2, 60, 60\n",
        "test");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages().size(), 1u);
    EXPECT_EQ(atlas->pages()[0].file, "balloon.png");
    const AtlasRegion* red = atlas->findRegion("red");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->x, 2);
    EXPECT_EQ(red->height, 120);
    ASSERT_TRUE(atlas->findRegion("blue"));
    EXPECT_EQ(atlas->findRegion("blue")->width, 60);
    EXPECT_FALSE(Atlas::parse("", "empty"));
    // The region runs from 5 to 25 on a page only 10 wide and high, so the whole atlas is refused.
    EXPECT_FALSE(Atlas::parse("p.png\nsize: 10,10\nr\n  xy: 5, 5\n  size: 20, 20\n", "outside"));
}

}  // namespace
