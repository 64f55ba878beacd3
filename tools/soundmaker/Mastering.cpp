// Filters run once over a one-shot; over a loop they run twice round and keep the second
// lap, so the filter state at the seam is what the loop's own end leaves behind.
#include "tools/soundmaker/Mastering.h"

#include <algorithm>
#include <cmath>

#include "tools/soundmaker/Biquad.h"
#include "tools/soundmaker/Envelope.h"
#include "tools/soundmaker/Loudness.h"

namespace tools::soundmaker {
namespace {

// Below the knee the signal passes untouched; above it peaks bend smoothly toward the ceiling.
constexpr float kKnee = 0.84f;     // about -1.5 dBFS
constexpr float kCeiling = 0.94f;  // about -0.5 dBFS
// Limiting squares waves off; once band-limited again they overshoot a little, and the MP3
// encoder adds its own. The final peak is kept at -1 dBFS for that headroom.
constexpr float kFinalPeak = 0.89f;
// A sound made of sharp clicks reaches its loudness only with peaks far over full scale; the
// gain stops where the limiter would have to take off more than this, and the sound stays a
// little quieter instead of squashed.
constexpr float kMostOverKnee = 2.0f;

using Channels = std::vector<std::vector<float>*>;

float softLimit(float x) {
    float magnitude = std::abs(x);
    if (magnitude <= kKnee) return x;
    float bent = kKnee + (kCeiling - kKnee) * std::tanh((magnitude - kKnee) / (kCeiling - kKnee));
    return std::copysign(bent, x);
}

void filter(std::vector<float>& samples, bool loop, std::vector<Biquad> chain) {
    auto run = [&](float v) {
        for (Biquad& biquad : chain)
            v = biquad.process(v);
        return v;
    };
    if (loop) {
        for (float v : samples)
            run(v);
    }
    for (float& v : samples)
        v = run(v);
}

float peakOf(const Channels& channels) {
    float peak = 0;
    for (const std::vector<float>* channel : channels) {
        for (float v : *channel)
            peak = std::max(peak, std::abs(v));
    }
    return peak;
}

void scale(const Channels& channels, float factor) {
    for (std::vector<float>* channel : channels) {
        for (float& v : *channel)
            v *= factor;
    }
}

}  // namespace

void Mastering::apply(Mix& mix) const {
    Channels channels{&mix.left()};
    if (mix.stereo()) channels.push_back(&mix.right());
    for (std::vector<float>* channel : channels) {
        filter(*channel, mix.loop(),
               {Biquad(FilterKind::HighPass, highPass, 0.707),
                Biquad(FilterKind::LowPass, lowPass, 0.707)});
    }
    float peak = peakOf(channels);
    // A mono sound plays on both speakers, so it is measured as heard there.
    const std::optional<double> measured = mix.stereo()
                                               ? integratedLoudness({&mix.left(), &mix.right()})
                                               : integratedLoudness({&mix.left(), &mix.left()});
    if (loudness && measured && peak > 0) {
        const float gain = static_cast<float>(std::pow(10.0, (*loudness - *measured) / 20.0));
        scale(channels, std::min(gain, kMostOverKnee * kKnee / peak));
    }
    if (peakOf(channels) > kKnee) {
        for (std::vector<float>* channel : channels) {
            for (float& v : *channel)
                v = softLimit(v);
            filter(*channel, mix.loop(), {Biquad(FilterKind::LowPass, lowPass, 0.707)});
        }
        peak = peakOf(channels);
        if (peak > kFinalPeak) scale(channels, kFinalPeak / peak);
    }
    if (mix.loop()) return;
    Envelope edges(fadeIn, 0, 1, fadeOut);
    double hold = static_cast<double>(mix.length()) / kSampleRate - fadeOut;
    for (std::vector<float>* channel : channels) {
        for (size_t i = 0; i < channel->size(); ++i) {
            (*channel)[i] *=
                static_cast<float>(edges.level(static_cast<double>(i) / kSampleRate, hold));
        }
    }
}

}  // namespace tools::soundmaker
