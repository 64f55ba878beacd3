// Tunes: a melody or bass line on one instrument, and a simple drum part, both in beats.
#include <cmath>
#include <stdexcept>

#include "tools/soundmaker/Commands.h"
#include "tools/soundmaker/NoiseBurst.h"
#include "tools/soundmaker/NoteSequence.h"
#include "tools/soundmaker/Voice.h"

namespace tools::soundmaker {
namespace {

// Turns note text counted in beats into sounds mixed at times in seconds. Both commands read the
// timing first, then their own settings and the placement, and call finish() before rendering
// anything, so an unknown setting stops them with the mix untouched. forEachNote() then walks the
// repeated steps and hands each name with its start time to a callback: the melody retunes one
// Voice for it, the drum part picks a sound by name.
struct Timing {
    double secondsPerBeat;
    int repeat;
    std::vector<NoteStep> steps;

    static Timing read(Params& params) {
        Timing timing;
        // The lower bound keeps the division away from zero; a beat lasts from 3 s at 20 bpm down
        // to 0.15 s at 400.
        timing.secondsPerBeat = 60.0 / params.requiredNumber("bpm", 20, 400);
        timing.repeat = static_cast<int>(params.number("repeat", 1, 1, 256));
        timing.steps = NoteSequence::parse(params.requiredText("notes"));
        return timing;
    }

    // Calls play(name, startSeconds, beats) for every sounding name of every repeat.
    template <typename Play>
    void forEachNote(Play play) const {
        // Runs on across repeats. Names in one step share a start, and a rest plays nothing but
        // still moves the beat. With "C4+E4:1 R:1 G4:2" at 120 bpm, C4 and E4 start at 0 s, G4 at
        // 1 s, and the second repeat at 2 s.
        double beat = 0;
        for (int r = 0; r < repeat; ++r) {
            for (const NoteStep& step : steps) {
                for (const std::string& name : step.names)
                    play(name, beat * secondsPerBeat, step.beats);
                beat += step.beats;
            }
        }
    }
};

// The drum kit: a soft kick, a brushed snare, a closed hat and a wooden click. Kept gentle,
// as the music plays under the game's effects.
std::vector<float> drum(const std::string& name, Random& random) {
    if (name == "K") {
        Voice kick;
        kick.from = 140;
        kick.to = 45;
        kick.hold = 0.02;
        kick.envelope = Envelope(0.002, 0.12, 0.0, 0.08);
        return kick.render();
    }
    NoiseBurst burst;
    if (name == "S") {
        burst.filter = FilterSetting{FilterKind::BandPass, 2200, 0.7};
        burst.hold = 0.01;
        burst.envelope = Envelope(0.002, 0.1, 0.0, 0.06);
        std::vector<float> out = burst.render(random);
        Voice body;
        body.from = 210;
        body.to = 160;
        body.hold = 0.01;
        body.envelope = Envelope(0.002, 0.06, 0.0, 0.04);
        std::vector<float> tone = body.render();
        // The two parts may differ in length, so the sum stops at the shorter one; the result
        // keeps the length of the noise.
        for (size_t i = 0; i < tone.size() && i < out.size(); ++i)
            out[i] = 0.7f * out[i] + 0.4f * tone[i];
        return out;
    }
    if (name == "H") {
        burst.filter = FilterSetting{FilterKind::BandPass, 8000, 1.2};
        burst.hold = 0.005;
        burst.envelope = Envelope(0.001, 0.03, 0.0, 0.03);
        return burst.render(random);
    }
    if (name == "W") {
        Voice block;
        block.wave = Wave::Triangle;
        block.from = block.to = 1250;
        block.hold = 0.005;
        block.envelope = Envelope(0.001, 0.05, 0.0, 0.04);
        return block.render();
    }
    // A name is checked when its hit comes up, so hits before a bad one are already in the mix.
    throw std::invalid_argument("drum '" + name +
                                "' is not K (kick), S (snare), H (hat) or W (wood)");
}

}  // namespace

void addMelody(Params& params, Mix& mix) {
    Timing timing = Timing::read(params);
    Voice voice;
    voice.wave = Wavetable::parse(params.text("wave", "triangle"));
    voice.envelope = Envelope(params.numbers("env", {0.01, 0.15, 0.6, 0.12}));
    // numbers() returns as many values as its fallback holds, so both indexes below exist.
    std::vector<double> vibrato = params.numbers("vibrato", {0, 0});
    voice.vibratoRate = vibrato[0];
    voice.vibratoDepth = vibrato[1];
    double legato = params.number("legato", 0.85, 0.05, 1.0);
    // Semitones to a frequency factor: 12 doubles the pitch, -12 halves it, 0 gives 1.
    double transpose = std::exp2(params.number("transpose", 0, -36, 36) / 12.0);
    Placement placement = Placement::read(params);
    params.finish();
    timing.forEachNote([&](const std::string& name, double start, double beats) {
        voice.from = voice.to = NoteSequence::frequency(name) * transpose;
        // Legato shortens the hold, not the spacing: one beat at 120 bpm and 0.85 holds for 0.425
        // s, and the next step still starts at 0.5 s.
        voice.hold = beats * timing.secondsPerBeat * legato;
        mix.add(placement.at + start, voice.render(), placement.gain, placement.pan);
    });
}

void addDrums(Params& params, Mix& mix) {
    Timing timing = Timing::read(params);
    // One generator serves the whole part, so repeated snares and hats differ from hit to hit, yet
    // the same seed and notes give the same noise. The default seed is the line number, so moving
    // the line changes the sound unless seed= is set.
    Random random(static_cast<uint64_t>(params.number("seed", params.line(), 0, 1e9)));
    Placement placement = Placement::read(params);
    params.finish();
    // The length in beats is ignored here: it spaces the hits, while each drum rings for its own
    // fixed time.
    timing.forEachNote([&](const std::string& name, double start, double) {
        mix.add(placement.at + start, drum(name, random), placement.gain, placement.pan);
    });
}

}  // namespace tools::soundmaker
