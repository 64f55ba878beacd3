// Time arithmetic shared by the timed actions: when a point in time counts as reached, and
// how far along an action is. Times are seconds in double, so long repeats do not drift.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::actions {

// Frame times arrive as floats; a run of frames that lands a hair before an end still reaches
// it, so a 1 s action stepped at 1/60 s ends on frame 60 and not on 61.
inline constexpr double kTimeSlack = 1e-6;

inline bool reached(double elapsed, double end) {
    return elapsed >= end - kTimeSlack;
}

// Progress 0..1 of `elapsed` seconds into `duration`; a zero-length span is always at its end.
// The slack holds at both ends: a part that starts where the one before ended starts at 0.
inline double progressOf(double elapsed, double duration) {
    if (duration <= 0.0 || reached(elapsed, duration)) return 1.0;
    if (elapsed <= kTimeSlack) return 0.0;
    return elapsed / duration;
}

// Interpolates from a to b and lands exactly on b at t = 1. Values of t outside 0..1 (from
// overshooting easings) extrapolate.
inline float lerp(float a, float b, double t) {
    return t == 1.0 ? b : static_cast<float>(a + (static_cast<double>(b) - a) * t);
}

// Opacity and colour channels: interpolated, rounded to the nearest step and kept in 0..255.
inline std::uint8_t lerpChannel(int a, int b, double t) {
    double v = std::round(a + (b - a) * t);
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

}  // namespace engine::actions
