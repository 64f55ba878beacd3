// Integrated loudness as listeners hear it: K-weighted (a high shelf for the head and a
// high-pass for the ear's low-end deafness), in 400 ms blocks overlapping by 75 %, blocks
// below -70 LUFS and then those 10 LU under the average left out, so pauses do not count.
#pragma once

#include <optional>
#include <vector>

namespace tools::soundmaker {

// In LUFS at the mix rate; none when the sound is silent throughout. A sound shorter than one
// block is measured as one block of its own length.
std::optional<double> integratedLoudness(const std::vector<const std::vector<float>*>& channels);

}  // namespace tools::soundmaker
