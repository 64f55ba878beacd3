// Unpitched sounds: filtered noise bursts (whooshes, taps, air) and applause.
#include <algorithm>
#include <cmath>

#include "tools/soundmaker/Commands.h"
#include "tools/soundmaker/NoiseBurst.h"

namespace tools::soundmaker {
namespace {

// One hand clap: a short bright band of noise with a quick decay.
std::vector<float> clap(Random& random, double centre) {
    NoiseBurst burst;
    burst.filter = FilterSetting{FilterKind::BandPass, centre * random.between(0.7, 1.4),
                                 random.between(1.0, 2.0)};
    burst.hold = 0.004;
    burst.envelope = Envelope(0.001, 0.0, 1.0, random.between(0.03, 0.07));
    return burst.render(random);
}

}  // namespace

void addNoise(Params& params, Mix& mix) {
    NoiseBurst burst;
    std::string filter = params.text("filter", "");
    if (!filter.empty()) burst.filter = FilterSetting::parse(filter);
    burst.filterTo = params.number("to", 0, 0, 20000);
    if (burst.filterTo > 0 && !burst.filter)
        params.fail("to= sweeps the filter, so it needs filter=");
    burst.pink = params.flag("pink", false);
    burst.hold = params.requiredNumber("dur", 0.001, 60);
    burst.envelope = Envelope(params.numbers("env", {0.005, 0.05, 0.7, 0.1}));
    Random random(static_cast<uint64_t>(params.number("seed", params.line(), 0, 1e9)));
    Placement placement = Placement::read(params);
    params.finish();
    placement.add(mix, burst.render(random));
}

void addClaps(Params& params, Mix& mix) {
    double dur = params.requiredNumber("dur", 0.2, 60);
    int people = static_cast<int>(params.number("people", 12, 1, 200));
    double rate = params.number("rate", 4.5, 0.5, 12);
    double centre = params.number("freq", 1500, 300, 6000);
    double spread = params.number("spread", 0.8, 0, 1);
    Random random(static_cast<uint64_t>(params.number("seed", 7, 0, 1e9)));
    Placement placement = Placement::read(params);
    params.finish();
    // Each person starts within the first moments, claps at their own slightly uneven pace,
    // fades and stops somewhere in the last part, so the applause swells and thins out.
    for (int person = 0; person < people; ++person) {
        double pace = 1.0 / (rate * random.between(0.8, 1.2));
        double loudness = random.between(0.4, 1.0);
        double pan = placement.pan + spread * random.between(-1.0, 1.0);
        double stop = dur * random.between(0.55, 1.0);
        double personCentre = centre * random.between(0.8, 1.25);
        for (double t = random.between(0.0, 0.25); t < stop;
             t += pace * random.between(0.85, 1.15)) {
            double fade = std::clamp((stop - t) / (0.4 * stop), 0.0, 1.0);
            double level = placement.gain * loudness * (0.35 + 0.65 * fade);
            mix.add(placement.at + t, clap(random, personCentre), level,
                    std::clamp(pan, -1.0, 1.0));
        }
    }
}

}  // namespace tools::soundmaker
