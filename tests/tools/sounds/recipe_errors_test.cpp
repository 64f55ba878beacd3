// A broken recipe stops the build with a message naming the recipe line to fix, and leaves
// no MP3 behind.
#include <gtest/gtest.h>

#include "tests/tools/sounds/SoundmakerHarness.h"

namespace tests::tools::sounds {
namespace {

// Feeds one faulty recipe per case to the tool and checks that it fails, points at the right
// place, explains the fault and writes no MP3. Each case's name becomes the recipe's file name,
// part of the expected message and the test's own name, so it must be unique and made of letters,
// digits or underscores.
struct BadRecipe {
    const char* name;
    const char* recipe;
    int line;  // 0: about the whole recipe
    const char* message;
};

class RecipeErrorTest : public testing::TestWithParam<BadRecipe> {};

TEST_P(RecipeErrorTest, FailsNamingTheLine) {
    SoundmakerHarness harness;
    SoundmakerRun run = harness.make(GetParam().name, GetParam().recipe);
    EXPECT_NE(run.exitCode, 0);
    std::string line = GetParam().line > 0 ? std::to_string(GetParam().line) + ":" : "";
    std::string where = std::string(GetParam().name) + ".sound:" + line + " ";
    EXPECT_NE(run.errors.find(where), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(GetParam().message), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(run.mp3));
}

INSTANTIATE_TEST_SUITE_P(
    Recipes, RecipeErrorTest,
    testing::Values(
        BadRecipe{"command", "tone freq=440 dur=0.2\nwhistle freq=3", 2,
                  "unknown command 'whistle'"},
        BadRecipe{"setting", "# a comment\n\ntone freq=440 dur=0.2 colour=red", 3,
                  "unknown setting 'colour'"},
        BadRecipe{"number", "tone freq=abc dur=1", 1, "freq='abc' is not a number"},
        BadRecipe{"range", "tone freq=99999 dur=0.1", 1, "freq=99999 is outside"},
        BadRecipe{"required", "bell dur=1", 1, "needs freq="},
        BadRecipe{"quote", "tone freq=440 dur=0.1\nspeak text=\"Hello", 2, "unterminated quote"},
        BadRecipe{"pair", "tone freq=440 dur", 1, "expected key=value"},
        BadRecipe{"twice", "tone freq=440 freq=220 dur=1", 1, "'freq' given twice"},
        BadRecipe{"note", "melody bpm=120 notes=\"C5 H9 E5\"", 1, "'H9' is not a note"},
        BadRecipe{"drum", "drums bpm=100 notes=\"K X\"", 1, "drum 'X'"},
        BadRecipe{"filter", "noise dur=0.2 filter=comb:300", 1, "filter='comb:300'"},
        BadRecipe{"envelope", "tone freq=440 dur=0.2 env=0.1,0.2", 1, "env needs 4"},
        // A continued line is reported where it starts.
        BadRecipe{"continued",
                  "tone freq=440 dur=0.2\nmelody bpm=120 \\\n  notes=\"C5 E5\" \\\n  wave=violin",
                  2, "wave='violin'"},
        BadRecipe{"loop", "output loop=1\ntone freq=440 dur=0.2", 1, "loop=1 needs length="},
        BadRecipe{"outputs", "tone freq=440 dur=0.2\noutput length=1\noutput length=2", 3,
                  "one 'output' line"},
        BadRecipe{"empty", "# nothing to hear\noutput length=1\n", 0, "makes no sound"}),
    [](const testing::TestParamInfo<BadRecipe>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tests::tools::sounds
