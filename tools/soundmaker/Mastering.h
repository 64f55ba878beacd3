// The last steps before encoding: band-limiting (rumble and hiss cut), bringing the sound to
// its integrated-loudness target (one for effects and voices, one for music, so no sound
// jumps out of the game or drowns in it), a soft limiter so nothing can clip, and edge fades
// on sounds that do not loop.
#pragma once

#include <optional>

#include "tools/soundmaker/Mix.h"

namespace tools::soundmaker {

// In LUFS. Music plays under the effects and the spoken names, so it sits lower.
inline constexpr double kEffectLoudness = -16.0;
inline constexpr double kMusicLoudness = -20.0;

struct Mastering {
    double highPass = 40;
    double lowPass = 15000;
    std::optional<double> loudness = kEffectLoudness;  // none: keep the mixed level
    double fadeIn = 0.002;
    double fadeOut = 0.01;

    void apply(Mix& mix) const;
};

}  // namespace tools::soundmaker
