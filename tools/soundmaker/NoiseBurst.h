// Filtered noise shaped by an envelope: the raw material of whooshes, taps, claps, hats and
// snares. The filter's frequency may travel (exponentially) over the burst.
#pragma once

#include <optional>
#include <vector>

#include "tools/soundmaker/Biquad.h"
#include "tools/soundmaker/Envelope.h"
#include "tools/soundmaker/Random.h"

namespace tools::soundmaker {

struct NoiseBurst {
    std::optional<FilterSetting> filter;
    double filterTo = 0;  // 0: the filter stays put
    bool pink = false;    // softer, darker noise
    double hold = 0.1;
    Envelope envelope{0.002, 0.05, 0.5, 0.05};

    std::vector<float> render(Random& random) const;
};

}  // namespace tools::soundmaker
