/*
 * Steps a Scheduler by hand in frames of 1/60 s and checks which callbacks have run after an exact
 * number of them. Each test owns its Scheduler and registers lambdas under the address of a local
 * int, which only identifies the target. Time moves only through update, so intervals, delays and
 * pauses translate into frame counts, 30 frames being half a second.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scheduler.h"

namespace {

using engine::core::Scheduler;

constexpr float kFrame = 1.f / 60.f;

void run(Scheduler& s, int frames) {
    for (int i = 0; i < frames; ++i) s.update(kFrame);
}

TEST(SchedulerTest, IntervalTimerFirstFiresOneIntervalAfterScheduling) {
    Scheduler s;
    int target = 0;
    std::vector<float> calls;
    s.schedule(&target, "tick", [&](float dt) { calls.push_back(dt); }, 0.5f);
    run(s, 29);
    EXPECT_TRUE(calls.empty());
    run(s, 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], 0.5f, 1e-4);
    run(s, 30);
    EXPECT_EQ(calls.size(), 2u);
}

TEST(SchedulerTest, RepeatCountAndDelay) {
    Scheduler s;
    int target = 0, calls = 0;
    // First call after delay + interval, then twice more.
    s.schedule(&target, "k", [&](float) { ++calls; }, 0.25f, 2, 0.5f);
    // 44 frames are about 0.733 s, just short of the 0.75 s made up of the 0.5 s delay and the
    // first 0.25 s interval; frame 45 reaches it.
    run(s, 44);
    EXPECT_EQ(calls, 0);
    run(s, 1);
    EXPECT_EQ(calls, 1);
    run(s, 120);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(s.isScheduled(&target, "k"));
}

TEST(SchedulerTest, PendingOneShotIsNotPostponedByAskingAgain) {
    Scheduler s;
    int target = 0, calls = 0;
    s.scheduleOnce(&target, "remove", [&](float) { ++calls; }, 1.f);
    run(s, 30);
    // Adding 100 tells the two callbacks apart: a final count of 1 means the first request ran on
    // time and the second was dropped.
    s.scheduleOnce(&target, "remove", [&](float) { calls += 100; }, 1.f);
    run(s, 30);
    EXPECT_EQ(calls, 1);
    run(s, 120);
    EXPECT_EQ(calls, 1);
}

TEST(SchedulerTest, PausedTargetKeepsItsProgress) {
    Scheduler s;
    int target = 0, calls = 0;
    s.schedule(&target, "k", [&](float) { ++calls; }, 1.f);
    run(s, 30);
    s.pauseTarget(&target);
    run(s, 600);
    EXPECT_EQ(calls, 0);
    s.resumeTarget(&target);
    run(s, 29);
    EXPECT_EQ(calls, 0);
    run(s, 1);
    EXPECT_EQ(calls, 1);
}

TEST(SchedulerTest, UpdatesRunInPriorityOrderAndMayUnscheduleDuringTheTick) {
    Scheduler s;
    int a = 0, b = 0, c = 0;
    std::vector<char> order;
    s.scheduleUpdate(&a, 5, [&](float) { order.push_back('a'); });
    // Priority -1 puts b first, so its removals count within the same tick: a never runs, b runs
    // once, c runs in both ticks.
    s.scheduleUpdate(&b, -1, [&](float) {
        order.push_back('b');
        s.unscheduleUpdate(&a);
        s.unscheduleUpdate(&b);
    });
    s.scheduleUpdate(&c, 5, [&](float) { order.push_back('c'); });
    s.update(kFrame);
    s.update(kFrame);
    EXPECT_EQ(order, (std::vector<char>{'b', 'c', 'c'}));
}

TEST(SchedulerTest, TimerScheduledFromACallbackWaitsForTheNextFrame) {
    Scheduler s;
    int target = 0, inner = 0;
    s.scheduleOnce(&target, "outer", [&](float) {
        s.schedule(&target, "inner", [&](float) { ++inner; }, 0.f);
    }, 0.f);
    s.update(kFrame);
    EXPECT_EQ(inner, 0);
    s.update(kFrame);
    EXPECT_EQ(inner, 1);
}

}  // namespace
