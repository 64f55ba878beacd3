// The harness opens the mixer once per test program; each harness owns one temporary folder.
#include "tests/tools/sounds/SoundmakerHarness.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tests::tools::sounds {
namespace {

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

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

float DecodedSound::peak() const {
    float peak = 0;
    for (size_t i = 0; i < frames(); ++i)
        peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    return peak;
}

float DecodedSound::rms(size_t begin, size_t end) const {
    double sum = 0;
    for (size_t i = begin; i < end; ++i)
        sum += left[i] * left[i] + right[i] * right[i];
    return end > begin ? static_cast<float>(std::sqrt(sum / (2.0 * (end - begin)))) : 0.0f;
}

SoundmakerHarness::SoundmakerHarness() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "soundmaker-test-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
}

SoundmakerHarness::~SoundmakerHarness() {
    std::filesystem::remove_all(folder_);
}

SoundmakerRun SoundmakerHarness::make(const std::string& name, const std::string& recipe) const {
    std::filesystem::path recipePath = folder_ / (name + ".sound");
    std::ofstream(recipePath) << recipe;
    SoundmakerRun run;
    run.mp3 = folder_ / (name + ".mp3");
    std::filesystem::path errors = folder_ / (name + ".errors");
    std::string command = std::string("'") + SOUNDMAKER + "' '" + recipePath.string() + "' '" +
                          run.mp3.string() + "' 2>'" + errors.string() + "'";
    int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = readText(errors);
    return run;
}

DecodedSound SoundmakerHarness::decode(const std::filesystem::path& mp3) {
    DecodedSound sound;
    openMixerOnce();
    Mix_Chunk* chunk = Mix_LoadWAV(mp3.string().c_str());
    EXPECT_NE(chunk, nullptr) << mp3 << ": " << Mix_GetError();
    if (chunk == nullptr) return sound;
    const float* samples = reinterpret_cast<const float*>(chunk->abuf);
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
