// One pitched note: a band-limited wave gliding from one frequency to another, with optional
// vibrato whose depth can die away (the wobble of a boing), shaped by an envelope.
#pragma once

#include <vector>

#include "tools/soundmaker/Envelope.h"
#include "tools/soundmaker/Wavetable.h"

namespace tools::soundmaker {

struct Voice {
    Wave wave = Wave::Sine;
    double from = 440;
    double to = 440;
    bool linearGlide = false;
    double hold = 0.2;
    Envelope envelope{0.005, 0.05, 0.7, 0.1};
    double vibratoRate = 0;
    double vibratoDepth = 0;  // semitones
    double vibratoDecay = 0;  // seconds for the depth to fall to a third; 0 keeps it steady

    // Samples of the whole note, release included.
    std::vector<float> render() const;
};

}  // namespace tools::soundmaker
