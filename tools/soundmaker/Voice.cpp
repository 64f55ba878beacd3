// Phase-accumulating oscillator with glide and vibrato.
#include "tools/soundmaker/Voice.h"

#include <cmath>
#include <numbers>

#include "tools/soundmaker/Mix.h"

namespace tools::soundmaker {

// Builds the note sample by sample: glide and vibrato give the current frequency, the wavetable is
// read at the running phase, and the envelope scales the result.
std::vector<float> Voice::render() const {
    double total = hold + envelope.release();
    std::vector<float> out(samplesFor(total));
    double phase = 0;
    double ratio = to / from;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double x = t / total;
        // Halfway from 200 to 800 Hz, the linear glide is at 500 and the exponential one at 400,
        // an equal musical interval from both ends.
        double frequency = linearGlide ? from + (to - from) * x : from * std::pow(ratio, x);
        if (vibratoRate > 0) {
            double depth = vibratoDepth * (vibratoDecay > 0 ? std::exp(-t / vibratoDecay) : 1.0);
            frequency *=
                std::exp2(depth * std::sin(2.0 * std::numbers::pi * vibratoRate * t) / 12.0);
        }
        out[i] =
            static_cast<float>(Wavetable::sample(wave, phase, frequency) * envelope.level(t, hold));
        // Summing cycles keeps the wave continuous while the frequency changes.
        phase += frequency / kSampleRate;
    }
    return out;
}

}  // namespace tools::soundmaker
