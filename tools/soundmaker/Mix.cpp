// Mixing with equal-power panning, growing, clipped at a fixed end, or wrapping for loops.
#include "tools/soundmaker/Mix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::soundmaker {

size_t samplesFor(double seconds) {
    return static_cast<size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

Mix::Mix(bool stereo, std::optional<size_t> fixedLength, bool loop)
    : stereo_(stereo), fixed_(fixedLength.has_value()), loop_(loop) {
    left_.assign(fixedLength.value_or(0), 0.0f);
    if (stereo_) right_.assign(left_.size(), 0.0f);
}

void Mix::add(double at, std::span<const float> signal, double gain, double pan) {
    size_t start = samplesFor(at);
    if (!fixed_ && start + signal.size() > left_.size()) {
        left_.resize(start + signal.size(), 0.0f);
        if (stereo_) right_.resize(left_.size(), 0.0f);
    }
    size_t length = left_.size();
    if (length == 0) return;
    double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    // Equal power keeps a centred sound as loud as in a mono mix.
    float leftGain = static_cast<float>(gain * (stereo_ ? std::cos(angle) * std::sqrt(2.0) : 1.0));
    float rightGain = static_cast<float>(gain * std::sin(angle) * std::sqrt(2.0));
    for (size_t i = 0; i < signal.size(); ++i) {
        size_t at = start + i;
        if (at >= length) {
            if (!loop_) break;
            at %= length;
        }
        left_[at] += signal[i] * leftGain;
        if (stereo_) right_[at] += signal[i] * rightGain;
    }
}

}  // namespace tools::soundmaker
