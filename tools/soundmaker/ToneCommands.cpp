// Pitched one-shots: plain tones, sweeps (boings, pops, slides) and bells. A tone or sweep
// with formants= is shaped like a voice: a moo, a crow or a bleat is a buzzing source whose
// loud bands (the vowel) glide while it sounds.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundmaker/Biquad.h"
#include "tools/soundmaker/Commands.h"
#include "tools/soundmaker/Voice.h"

namespace tools::soundmaker {
namespace {

constexpr double kMinFrequency = 20;
constexpr double kMaxFrequency = 16000;

// The three bands' shares of the voice, the first (lowest) loudest, as in a throat.
constexpr double kFormantLevels[] = {1.0, 0.6, 0.35};
constexpr double kFormantQ = 6;

// The bands move linearly from `from` to `to` over the sound; the result keeps the source's
// loudness so gain= means the same with and without formants.
std::vector<float> throughFormants(const std::vector<float>& source,
                                   const std::vector<double>& from, const std::vector<double>& to) {
    std::vector<float> out(source.size());
    for (size_t band = 0; band < from.size(); ++band) {
        Biquad filter(FilterKind::BandPass, from[band], kFormantQ);
        for (size_t i = 0; i < source.size(); ++i) {
            if (i % 64 == 0) {
                const double along = static_cast<double>(i) / static_cast<double>(source.size());
                filter.setFrequency(from[band] + (to[band] - from[band]) * along);
            }
            out[i] += static_cast<float>(kFormantLevels[band] * filter.process(source[i]));
        }
    }
    auto energy = [](const std::vector<float>& v) {
        double sum = 0;
        for (float x : v)
            sum += static_cast<double>(x) * x;
        return sum;
    };
    const double in = energy(source), shaped = energy(out);
    if (shaped > 0) {
        const auto factor = static_cast<float>(std::sqrt(in / shaped));
        for (float& v : out)
            v *= factor;
    }
    return out;
}

// Settings shared by tone and sweep once the two frequencies are known.
void addVoice(Params& params, Mix& mix, double from, double to) {
    Voice voice;
    voice.from = from;
    voice.to = to;
    voice.linearGlide = params.text("glide", "exp") == "lin";
    voice.wave = Wavetable::parse(params.text("wave", "sine"));
    voice.hold = params.requiredNumber("dur", 0.001, 60);
    voice.envelope = Envelope(params.numbers("env", {0.005, 0.05, 0.7, 0.1}));
    std::vector<double> vibrato = params.numbers("vibrato", {0, 0});
    voice.vibratoRate = vibrato[0];
    voice.vibratoDepth = vibrato[1];
    voice.vibratoDecay = params.number("vibdecay", 0, 0, 60);
    const std::vector<double> none = {0, 0, 0};
    const std::vector<double> formants =
        params.has("formants") ? params.numbers("formants", none) : std::vector<double>{};
    const std::vector<double> formantsTo =
        params.has("formantsto") ? params.numbers("formantsto", none) : formants;
    if (formantsTo.size() != formants.size()) params.fail("formantsto= needs formants=");
    for (double f : formants)
        if (f < 100 || f > 8000) params.fail("formants lie between 100 and 8000 Hz");
    for (double f : formantsTo)
        if (f < 100 || f > 8000) params.fail("formants lie between 100 and 8000 Hz");
    Placement placement = Placement::read(params);
    params.finish();
    std::vector<float> sound = voice.render();
    if (!formants.empty()) sound = throughFormants(sound, formants, formantsTo);
    placement.add(mix, sound);
}

struct Partial {
    double ratio;
    double amplitude;
};

// Inharmonic partials of a small struck bell; the upper ones die away sooner.
constexpr Partial kBellPartials[] = {
    {1.0, 1.0}, {2.0, 0.35}, {2.76, 0.45}, {4.07, 0.18}, {5.40, 0.22}, {8.93, 0.1},
};

}  // namespace

void addTone(Params& params, Mix& mix) {
    double freq = params.requiredNumber("freq", kMinFrequency, kMaxFrequency);
    addVoice(params, mix, freq, params.number("to", freq, kMinFrequency, kMaxFrequency));
}

void addSweep(Params& params, Mix& mix) {
    double from = params.requiredNumber("from", kMinFrequency, kMaxFrequency);
    addVoice(params, mix, from, params.requiredNumber("to", kMinFrequency, kMaxFrequency));
}

void addBell(Params& params, Mix& mix) {
    double freq = params.requiredNumber("freq", kMinFrequency, kMaxFrequency);
    double dur = params.requiredNumber("dur", 0.05, 20);
    double bright = params.number("bright", 0.6, 0, 1);
    Placement placement = Placement::read(params);
    params.finish();
    std::vector<float> out(samplesFor(dur));
    for (const Partial& partial : kBellPartials) {
        double f = freq * partial.ratio;
        if (f > kMaxFrequency) continue;
        double amplitude = partial.amplitude * (partial.ratio == 1.0 ? 1.0 : bright);
        // About -60 dB at the end for the fundamental, sooner for the overtones.
        double decay = 6.9 * (0.6 + 0.4 * partial.ratio) / dur;
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / kSampleRate;
            out[i] += static_cast<float>(amplitude * std::exp(-decay * t) *
                                         std::sin(2.0 * std::numbers::pi * f * t));
        }
    }
    // The strike: a 2 ms rise instead of an instant onset, and a fade into the last 10 ms.
    Envelope edges(0.002, 0, 1, 0.01);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        out[i] = static_cast<float>(out[i] * edges.level(t, dur - 0.01) / 1.6);
    }
    placement.add(mix, out);
}

}  // namespace tools::soundmaker
