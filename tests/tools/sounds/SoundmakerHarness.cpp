// The harness opens the mixer once per test program; each harness owns one temporary folder.
#include "tests/tools/sounds/SoundmakerHarness.h"

#include "tests/support/ToolRun.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace tests::tools::sounds {
namespace {

// Runs the sound tool on a recipe and turns the resulting MP3 into two float channels that tests
// can measure. make() returns the exit code and printed text unjudged, so failing recipes can be
// tested too. decode() needs the mixer open first, because SDL_mixer converts a loaded file to the
// open device's format. The outcome of opening is kept in a static, so one failure is reported
// again on each later call.
void openMixerOnce() {
    static bool opened = [] {
        if (SDL_Init(SDL_INIT_AUDIO) != 0) return false;
        Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) return false;
        int rate = 0;
        Uint16 format = 0;
        int channels = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        return rate == 44100 && format == AUDIO_F32SYS && channels == 2;
    }();
    ASSERT_TRUE(opened) << "SDL_mixer did not open 44.1 kHz stereo float: " << Mix_GetError();
}

}  // namespace

float DecodedSound::peak() const {
    float peak = 0;
    for (size_t i = 0; i < frames(); ++i)
        peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    return peak;
}

// Each frame adds two squares, hence the 2.0: both channels at 0.5 give sqrt(0.5 / 2) = 0.5. An
// empty range returns 0 instead of dividing by zero; end must not exceed frames().
float DecodedSound::rms(size_t begin, size_t end) const {
    double sum = 0;
    for (size_t i = begin; i < end; ++i)
        sum += left[i] * left[i] + right[i] * right[i];
    return end > begin ? static_cast<float>(std::sqrt(sum / (2.0 * (end - begin)))) : 0.0f;
}

SoundmakerRun SoundmakerHarness::make(const std::string& name, const std::string& recipe) const {
    SoundmakerRun run;
    std::string recipePath = folder_.write(name + ".sound", recipe);
    run.mp3 = folder_.file(name + ".mp3");
    ::tests::ToolRun tool = ::tests::ToolRun::run(SOUNDMAKER, {recipePath, run.mp3.string()});
    run.exitCode = tool.exitCode;
    run.errors = tool.output;
    return run;
}

DecodedSound SoundmakerHarness::decode(const std::filesystem::path& mp3) {
    DecodedSound sound;
    openMixerOnce();
    Mix_Chunk* chunk = Mix_LoadWAV(mp3.string().c_str());
    EXPECT_NE(chunk, nullptr) << mp3 << ": " << Mix_GetError();
    if (chunk == nullptr) return sound;
    const float* samples = reinterpret_cast<const float*>(chunk->abuf);
    // alen counts bytes and a stereo float frame takes 8, so 352800 bytes are 44100 frames, one
    // second.
    size_t frames = chunk->alen / (2 * sizeof(float));
    sound.left.resize(frames);
    sound.right.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        sound.left[i] = samples[2 * i];
        sound.right[i] = samples[2 * i + 1];
    }
    Mix_FreeChunk(chunk);
    return sound;
}

}  // namespace tests::tools::sounds
