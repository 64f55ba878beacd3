// The recipe's sound-making commands, one function each, all adding into the mix. They read
// their settings through Params and may throw std::invalid_argument for a bad value; the
// caller turns that into an error on the command's line.
#pragma once

#include "tools/soundmaker/Mix.h"
#include "tools/soundmaker/Params.h"

namespace tools::soundmaker {

// Where and how loud an event lands: at= (seconds), gain=, pan=.
struct Placement {
    double at = 0;
    double gain = 1;
    double pan = 0;

    static Placement read(Params& params);
    void add(Mix& mix, const std::vector<float>& signal) const;
};

void addTone(Params& params, Mix& mix);    // tone freq= [to=] dur= wave= env= vibrato=
void addSweep(Params& params, Mix& mix);   // sweep from= to= dur= ...
void addBell(Params& params, Mix& mix);    // bell freq= dur= bright=
void addNoise(Params& params, Mix& mix);   // noise dur= filter=kind:freq[:q] to= env= pink=
void addClaps(Params& params, Mix& mix);   // claps dur= people= rate= freq= spread= seed=
void addSpeech(Params& params, Mix& mix);  // speak text= voice= pitch= speed=
void addMelody(Params& params, Mix& mix);  // melody bpm= notes= wave= env= repeat= legato=
void addDrums(Params& params, Mix& mix);   // drums bpm= notes= repeat=

}  // namespace tools::soundmaker
