// Round after round of pages as a player goes them (main, puzzle to its celebration, paint,
// Back to main) leaves nothing behind: once the first rounds have loaded what the game keeps,
// engine objects, texture memory and resident memory stay where they were. bench_soak runs
// the same rounds a thousand times through all nine themes, where smaller leaks add up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>

#include "tests/game/soak/PageSoak.h"
#include "tests/support/Harness.h"

namespace {

// Two themes and six rounds (18 page changes) keep a CI run to seconds. The first two rounds
// load each theme's pictures once; the next two give the figures to compare the last two with.
const std::vector<int> kThemes = {1, 5};
constexpr int kLoadingRounds = 2;
constexpr int kBaselineRounds = 2;
constexpr int kMeasuredRounds = 2;
// The main page shows one of nine promotion pictures (400 x 400), chosen at random and kept
// once seen: a late first showing is the only growth allowed, with its texture object.
constexpr std::size_t kPromotionPictures = 9;
constexpr std::size_t kTextureBound = kPromotionPictures * 400 * 400 * 4;
constexpr std::size_t kObjectBound = 2 * kPromotionPictures;
// Resident memory swings by tens of megabytes from one visit of the main page to the next,
// and more on a busy machine: the software GL driver frees, compiles and bins at its own pace
// and keeps growing its caches for a while. So the lowest figure of a run of rounds is
// compared, with the room the driver was seen to take under a full parallel test run; a
// runaway leak (several pages' pictures a round) still shows, and bench_soak prints the
// figures of a thousand changes for the smaller ones.
constexpr std::size_t kResidentBound = 128u << 20;

TEST(SoakTest, PageChangesLeaveObjectsAndMemoryFlat) {
    testsupport::Harness harness({640.f, 480.f});
    ASSERT_TRUE(harness.ok()) << "no GL context on the offscreen driver";
    soak::PageSoak soak(harness, kThemes);
    // One round of three page changes, back on the main page; its figures there.
    auto round = [&soak] {
        for (int i = 0; i < 3; ++i) {
            if (!soak.change()) {
                ADD_FAILURE() << soak.failure();
                return soak::Figures{};
            }
        }
        EXPECT_TRUE(soak.onMainPage());
        return soak::PageSoak::figures();
    };
    auto lowestResident = [&](int rounds) {
        std::size_t lowest = std::numeric_limits<std::size_t>::max();
        for (int i = 0; i < rounds && !::testing::Test::HasFailure(); ++i)
            lowest = std::min(lowest, round().residentBytes);
        return lowest;
    };

    for (int i = 0; i < kLoadingRounds; ++i)
        round();
    const std::size_t baselineResident = lowestResident(kBaselineRounds);
    const soak::Figures before = soak::PageSoak::figures();
    const std::size_t measuredResident = lowestResident(kMeasuredRounds);
    ASSERT_FALSE(HasFailure());
    const soak::Figures after = soak::PageSoak::figures();
    std::printf(
        "soak: objects %zu -> %zu, texture bytes %zu -> %zu, lowest resident MB %zu -> %zu\n",
        before.liveObjects, after.liveObjects, before.textureBytes, after.textureBytes,
        baselineResident >> 20, measuredResident >> 20);

    EXPECT_LE(after.liveObjects, before.liveObjects + kObjectBound)
        << "engine objects " << before.liveObjects << " -> " << after.liveObjects;
    EXPECT_LE(after.textureBytes, before.textureBytes + kTextureBound)
        << "texture bytes " << before.textureBytes << " -> " << after.textureBytes;
    EXPECT_LE(measuredResident, baselineResident + kResidentBound)
        << "lowest resident bytes " << baselineResident << " -> " << measuredResident;
}

}  // namespace
