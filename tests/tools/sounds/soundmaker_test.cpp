// soundmaker's MP3s as the game's mixer hears them: every kind of event decodes at the
// length its recipe implies, at the effects' loudness, below full scale and without clicks at
// the edges;
// loops join seamlessly; output is reproducible.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "tests/tools/sounds/SoundmakerHarness.h"
#include "tools/soundmaker/Loudness.h"
#include "tools/soundmaker/Mastering.h"

namespace tests::tools::sounds {
namespace {

constexpr double kRate = 44100;

size_t frames(double seconds) {
    return static_cast<size_t>(std::llround(seconds * kRate));
}

std::vector<unsigned char> bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct EffectCase {
    const char* name;
    const char* recipe;
    double seconds;  // what the recipe adds up to
    // Sharp clicks would need peaks far over full scale to reach the target; the mastering
    // stops short by up to this much instead of squashing them.
    double shortBy = 0;
};

class EffectTest : public testing::TestWithParam<EffectCase> {};

// The decoded sound as the meter the mastering uses hears it: both speakers (a mono sound
// decodes into two equal channels).
double loudnessOf(const DecodedSound& sound) {
    std::vector<const std::vector<float>*> channels{&sound.left};
    if (!sound.right.empty()) channels.push_back(&sound.right);
    return ::tools::soundmaker::integratedLoudness(channels).value_or(-200);
}

TEST_P(EffectTest, DecodesAtItsLengthAtTheEffectsLoudnessAndClickFree) {
    SoundmakerHarness harness;
    SoundmakerRun run = harness.make(GetParam().name, GetParam().recipe);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    DecodedSound sound = SoundmakerHarness::decode(run.mp3);
    // The info tag lets the decoder drop the encoder's delay and padding: exact length.
    EXPECT_NEAR(double(sound.frames()), double(frames(GetParam().seconds)), 1.0);
    ASSERT_GT(sound.frames(), 0u);
    // Every effect as loud as the others, whatever its peak; the encoder changes loudness by
    // a fraction of a decibel. Never at full scale.
    EXPECT_LE(loudnessOf(sound), ::tools::soundmaker::kEffectLoudness + 1.0);
    EXPECT_GE(loudnessOf(sound), ::tools::soundmaker::kEffectLoudness - 1.0 - GetParam().shortBy);
    EXPECT_LT(sound.peak(), 0.99f);
    // Faded edges: no step at the first or last sample, only the codec's faint noise.
    EXPECT_LT(std::abs(sound.left.front()), 0.05f);
    EXPECT_LT(std::abs(sound.left.back()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Events, EffectTest,
    testing::Values(
        // Held 0.3 s, then 0.2 s of release.
        EffectCase{"tone", "tone freq=880 dur=0.3 wave=triangle env=0.005,0.05,0.6,0.2", 0.5},
        EffectCase{"bell_late", "bell freq=1320 dur=1.2 at=0.25", 1.45},
        EffectCase{"whoosh",
                   "noise dur=0.2 filter=bandpass:500:1 to=3000 pink=1 env=0.05,0.05,0.5,0.1", 0.3},
        EffectCase{"boing",
                   "sweep from=300 to=900 dur=0.25 wave=square vibrato=12,2 vibdecay=0.2 "
                   "env=0.004,0.1,0.6,0.25",
                   0.5},
        // The last note starts on beat 3 (1.5 s), is held 2 beats (1 s) and releases 0.2 s.
        EffectCase{"melody",
                   "melody bpm=120 notes=\"C5 E5:0.5 G5:0.5 | R C6+E6:2\" legato=1 "
                   "env=0.01,0.1,0.6,0.2",
                   2.7},
        // The wood block on beat 4 (1.5 s) lasts 45 ms.
        EffectCase{"drums", "drums bpm=120 notes=\"K S H W\"", 1.545, 2.5},
        EffectCase{"applause", "output stereo=1 length=1.5\nclaps dur=1.5 people=6 seed=3", 1.5},
        // A fixed length cuts what rings on.
        EffectCase{"cut", "output length=0.75\ntone freq=440 dur=2", 0.75},
        EffectCase{"beats", "output beats=3 bpm=90\nbell freq=880 dur=5", 2.0}),
    [](const testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

TEST(Soundmaker, SpeaksTheTextWhereTheRecipePlacesIt) {
    SoundmakerHarness harness;
    SoundmakerRun run = harness.make("speech", "speak text=\"Hello there\" voice=en+f3 at=0.4");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    DecodedSound sound = SoundmakerHarness::decode(run.mp3);
    ASSERT_GT(sound.frames(), frames(0.9));
    EXPECT_LT(sound.frames(), frames(3.0));
    // Silence until the words start, then speech (trimmed, so it starts right away).
    EXPECT_LT(sound.rms(0, frames(0.38)), 0.001f);
    EXPECT_GT(sound.rms(frames(0.4), frames(0.6)), 0.02f);
    // The trim keeps a quiet tail after the last word, so its soft ending is never cut.
    const size_t end = sound.frames();
    EXPECT_LT(sound.rms(end - frames(0.06), end), 0.01f);
}

// A 1 kHz sine at full scale measures -3 LUFS: the meter's reference point. Music masters to
// its own, quieter target.
TEST(Soundmaker, MeasuresLoudnessAndMastersMusicBelowTheEffects) {
    std::vector<float> sine(kRate * 2);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<float>(0.1 * std::sin(2 * 3.141592653589793 * 1000 * i / kRate));
    EXPECT_NEAR(::tools::soundmaker::integratedLoudness({&sine}).value_or(0), -23.0, 0.2);
    EXPECT_NEAR(::tools::soundmaker::integratedLoudness({&sine, &sine}).value_or(0), -20.0, 0.2);
    std::vector<float> silence(kRate);
    EXPECT_FALSE(::tools::soundmaker::integratedLoudness({&silence}));

    SoundmakerHarness harness;
    SoundmakerRun run = harness.make("music",
                                     "output loudness=music\n"
                                     "melody bpm=120 notes=\"C5 E5 G5 C6\" "
                                     "env=0.01,0.1,0.6,0.2");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NEAR(loudnessOf(SoundmakerHarness::decode(run.mp3)), ::tools::soundmaker::kMusicLoudness,
                1.0);
}

TEST(Soundmaker, SoftLimitsAnOverloadedMixBelowFullScale) {
    SoundmakerHarness harness;
    // Five tones in phase add up to five times full scale, and nothing normalises them.
    std::string recipe = "output loudness=off\n";
    for (int i = 0; i < 5; ++i)
        recipe += "tone freq=220 dur=0.5 gain=1 env=0.01,0,1,0.1\n";
    SoundmakerRun run = harness.make("loud", recipe);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    DecodedSound sound = SoundmakerHarness::decode(run.mp3);
    EXPECT_GT(sound.peak(), 0.8f);
    EXPECT_LT(sound.peak(), 0.99f);
}

TEST(Soundmaker, PanPlacesASoundInOneChannel) {
    SoundmakerHarness harness;
    SoundmakerRun run = harness.make("left", "output stereo=1\ntone freq=660 dur=0.4 pan=-1");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    DecodedSound sound = SoundmakerHarness::decode(run.mp3);
    float left = 0, right = 0;
    for (size_t i = 0; i < sound.frames(); ++i) {
        left = std::max(left, std::abs(sound.left[i]));
        right = std::max(right, std::abs(sound.right[i]));
    }
    EXPECT_GT(left, 0.2f);
    EXPECT_LT(right, 0.01f * left);
}

TEST(Soundmaker, LoopedMusicJoinsItsEndToItsStart) {
    SoundmakerHarness harness;
    // Four seconds of loop; the organ chord from beat 6 is held over the seam, so the loop's
    // start carries the chord's wrapped-round middle and its end the chord's beginning.
    SoundmakerRun run = harness.make("loop",
                                     "output beats=8 bpm=120 loop=1 stereo=1\n"
                                     "melody bpm=120 wave=organ env=0.01,0.1,0.8,0.3 legato=1 "
                                     "notes=\"C5 E5 G5 C6 G5 E5 C4+G4:4\"\n"
                                     "drums bpm=120 notes=\"K H S H K H S H\"\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    DecodedSound sound = SoundmakerHarness::decode(run.mp3);
    ASSERT_EQ(sound.frames(), frames(4.0));
    // Music at the very start (the wrapped chord), not the silence of a plain MP3's delay.
    EXPECT_GT(sound.rms(0, 256), 0.05f);
    // Across the seam the wave goes on as it does anywhere else: predict each sample from the
    // two before it and compare the seam's error with the worst error inside the loop.
    for (const std::vector<float>* channel : {&sound.left, &sound.right}) {
        const std::vector<float>& x = *channel;
        size_t n = x.size();
        float worstInside = 0;
        for (size_t i = 2; i < n; ++i) {
            worstInside = std::max(worstInside, std::abs(x[i] - (2 * x[i - 1] - x[i - 2])));
        }
        float seam = std::max(std::abs(x[0] - (2 * x[n - 1] - x[n - 2])),
                              std::abs(x[1] - (2 * x[0] - x[n - 1])));
        EXPECT_LE(seam, worstInside);
        EXPECT_LT(std::abs(x[0] - x[n - 1]), 0.05f);
    }
}

TEST(Soundmaker, SameRecipeMakesTheSameBytes) {
    SoundmakerHarness harness;
    const char* recipe =
        "output stereo=1\nclaps dur=1 people=5 seed=9\nnoise dur=0.3 filter=lowpass:900 at=0.2\n";
    SoundmakerRun first = harness.make("first", recipe);
    SoundmakerRun second = harness.make("second", recipe);
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_EQ(bytesOf(first.mp3), bytesOf(second.mp3));
}

}  // namespace
}  // namespace tests::tools::sounds
