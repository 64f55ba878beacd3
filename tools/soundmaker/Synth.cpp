// The output line (at most one, anywhere in the recipe) sets the frame every event mixes into:
//   output length=S | beats=N bpm=B, loop=0|1, stereo=0|1, loudness=effect|music|off|LUFS,
//   bitrate=K,
//          highpass=Hz, lowpass=Hz, fadein=S, fadeout=S
#include "tools/soundmaker/Synth.h"

#include <functional>
#include <map>
#include <stdexcept>

#include "tools/soundmaker/Commands.h"
#include "tools/soundmaker/Mastering.h"
#include "tools/soundmaker/RecipeError.h"

namespace tools::soundmaker {
namespace {

using Command = std::function<void(Params&, Mix&)>;

// Maps a command word to the function that mixes its event, built on first use. "output" is absent
// because render handles it separately. A new command must also be added to the list in render's
// error message, which is written by hand.
const std::map<std::string, Command>& commands() {
    static const std::map<std::string, Command> table{
        {"tone", addTone},   {"sweep", addSweep},  {"bell", addBell},     {"noise", addNoise},
        {"claps", addClaps}, {"speak", addSpeech}, {"melody", addMelody}, {"drums", addDrums},
    };
    return table;
}

// Reads the setting as text first to catch the three words, and only then as a number, so
// loudness=-20 reaches the last line. An empty result stands for "off".
std::optional<double> loudnessTarget(Params& params) {
    const std::string target = params.text("loudness", "effect");
    if (target == "effect") return kEffectLoudness;
    if (target == "music") return kMusicLoudness;
    if (target == "off") return std::nullopt;
    return params.number("loudness", kEffectLoudness, -40, -6);
}

struct Output {
    std::optional<size_t> length;
    bool loop = false;
    bool stereo = false;
    int bitrate = 0;
    Mastering mastering;

    static Output read(const RecipeLine* line) {
        Output output;
        // With no output line, only the bitrate is set here; the other fields keep their initial
        // values, so the length stays unset.
        if (line == nullptr) {
            output.bitrate = 96;
            return output;
        }
        Params params(*line);
        if (params.has("length")) {
            output.length = samplesFor(params.number("length", 0, 0.01, 600));
        } else if (params.has("beats")) {
            // For example, beats=8 with bpm=120 gives 8 * 60 / 120 = 4 seconds. When length= is
            // present, this branch is not taken.
            double beats = params.number("beats", 0, 1, 4096);
            output.length = samplesFor(beats * 60.0 / params.requiredNumber("bpm", 20, 400));
        }
        output.loop = params.flag("loop", false);
        if (output.loop && !output.length) params.fail("loop=1 needs length= or beats= and bpm=");
        output.stereo = params.flag("stereo", false);
        // The default depends on stereo, which therefore has to be read first.
        output.bitrate =
            static_cast<int>(params.number("bitrate", output.stereo ? 128 : 96, 32, 320));
        output.mastering.loudness = loudnessTarget(params);
        output.mastering.highPass = params.number("highpass", 40, 20, 1000);
        output.mastering.lowPass = params.number("lowpass", 15000, 1000, 18000);
        output.mastering.fadeIn = params.number("fadein", 0.002, 0.001, 10);
        output.mastering.fadeOut = params.number("fadeout", 0.01, 0.005, 10);
        params.finish();
        return output;
    }
};

}  // namespace

// Goes over the recipe twice. The first pass finds the output line, because the mix needs its
// channels, length and loop setting before any event can be added; this is why the line may stand
// anywhere. The second runs the events in recipe order, and mastering follows once, over the
// complete mix.
RenderedSound Synth::render(const Recipe& recipe) {
    const RecipeLine* outputLine = nullptr;
    for (const RecipeLine& line : recipe.lines()) {
        if (line.command != "output") continue;
        if (outputLine != nullptr) throw RecipeError(line.line, "a recipe has one 'output' line");
        outputLine = &line;
    }
    Output output = Output::read(outputLine);
    RenderedSound sound{Mix(output.stereo, output.length, output.loop), output.bitrate};
    int events = 0;
    for (const RecipeLine& line : recipe.lines()) {
        // Compares addresses, not text: outputLine points into the recipe's own list, which stays
        // unchanged during the call.
        if (&line == outputLine) continue;
        auto command = commands().find(line.command);
        if (command == commands().end()) {
            throw RecipeError(line.line, "unknown command '" + line.command +
                                             "' (output, tone, sweep, bell, noise, claps, speak, "
                                             "melody, drums)");
        }
        Params params(line);
        try {
            // RecipeError is itself a std::exception, so its handler must come first to let it
            // through unchanged. Other failures, such as an unknown wave name or a failed
            // espeak-ng run, are passed to params.fail so they are reported against this line.
            command->second(params, sound.mix);
        } catch (const RecipeError&) {
            throw;
        } catch (const std::exception& e) {
            params.fail(e.what());
        }
        ++events;
    }
    // The event count catches a recipe holding just an output line, even if that line sets a
    // length.
    if (events == 0 || sound.mix.length() == 0) throw RecipeError(0, "the recipe makes no sound");
    output.mastering.apply(sound.mix);
    return sound;
}

}  // namespace tools::soundmaker
