// Filters run once over a one-shot; over a loop they run twice round and keep the second
// lap, so the filter state at the seam is what the loop's own end leaves behind.
#include "tools/soundmaker/Mastering.h"

#include <algorithm>
#include <cmath>

#include "tools/soundmaker/Biquad.h"
#include "tools/soundmaker/Envelope.h"

namespace tools::soundmaker {
namespace {

// Below the knee the signal passes untouched; above it peaks bend smoothly toward the ceiling.
constexpr float kKnee = 0.84f;     // about -1.5 dBFS
constexpr float kCeiling = 0.94f;  // about -0.5 dBFS

float softLimit(float x) {
    float magnitude = std::abs(x);
    if (magnitude <= kKnee) return x;
    float bent = kKnee + (kCeiling - kKnee) * std::tanh((magnitude - kKnee) / (kCeiling - kKnee));
    return std::copysign(bent, x);
}

void filterChannel(std::vector<float>& samples, bool loop, double highPass, double lowPass) {
    Biquad high(FilterKind::HighPass, highPass, 0.707);
    Biquad low(FilterKind::LowPass, lowPass, 0.707);
    if (loop) {
        for (float v : samples)
            low.process(high.process(v));
    }
    for (float& v : samples)
        v = low.process(high.process(v));
}

}  // namespace

void Mastering::apply(Mix& mix) const {
    std::vector<std::vector<float>*> channels{&mix.left()};
    if (mix.stereo()) channels.push_back(&mix.right());
    for (std::vector<float>* channel : channels)
        filterChannel(*channel, mix.loop(), highPass, lowPass);
    if (normalizeDb) {
        float peak = 0;
        for (std::vector<float>* channel : channels) {
            for (float v : *channel)
                peak = std::max(peak, std::abs(v));
        }
        if (peak > 0) {
            float scale = static_cast<float>(std::pow(10.0, *normalizeDb / 20.0) / peak);
            for (std::vector<float>* channel : channels) {
                for (float& v : *channel)
                    v *= scale;
            }
        }
    }
    Envelope edges(fadeIn, 0, 1, fadeOut);
    double hold = static_cast<double>(mix.length()) / kSampleRate - fadeOut;
    for (std::vector<float>* channel : channels) {
        for (size_t i = 0; i < channel->size(); ++i) {
            float v = softLimit((*channel)[i]);
            if (!mix.loop())
                v *= static_cast<float>(edges.level(static_cast<double>(i) / kSampleRate, hold));
            (*channel)[i] = v;
        }
    }
}

}  // namespace tools::soundmaker
