// The last steps before encoding: band-limiting (rumble and hiss cut), normalising to a
// target peak, a soft limiter so nothing can clip, and edge fades on sounds that do not loop.
#pragma once

#include <optional>

#include "tools/soundmaker/Mix.h"

namespace tools::soundmaker {

struct Mastering {
    double highPass = 40;
    double lowPass = 15000;
    std::optional<double> normalizeDb = -3.0;  // none: keep the mixed level
    double fadeIn = 0.002;
    double fadeOut = 0.01;

    void apply(Mix& mix) const;
};

}  // namespace tools::soundmaker
