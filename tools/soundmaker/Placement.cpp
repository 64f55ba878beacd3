// The settings every event shares.
#include "tools/soundmaker/Commands.h"

namespace tools::soundmaker {

// Reads where an event goes, by default at time zero with unchanged gain and centred, and mixes a
// finished signal in there.
Placement Placement::read(Params& params) {
    Placement placement;
    placement.at = params.number("at", 0, 0, 600);
    placement.gain = params.gain("gain", 1);
    placement.pan = params.number("pan", 0, -1, 1);
    return placement;
}

void Placement::add(Mix& mix, const std::vector<float>& signal) const {
    mix.add(at, signal, gain, pan);
}

}  // namespace tools::soundmaker
