// How long a sound takes from play() to the mixer accepting its chunk (Mix_PlayChannel has
// returned; the engine tells its observers right then), for a cached effect, an effect played
// for the first time, and a first play of a music track. Goal: effects within one frame.
// Usage: bench_audio [--frames N] [google benchmark flags]; N plays per case (default 200).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioObserver.h"
#include "engine/audio/sdlmixer/MixerAudioEngine.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/Mp3Tone.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::audio::sdlmixer::MixerAudioEngine;

constexpr double kFrameMs = 1000.0 / 60.0;

// Stamps the moment the engine reports a start, which follows Mix_PlayChannel directly.
class AcceptStamp : public engine::audio::AudioObserver {
  public:
    void onStart(int, const std::string&, bool, float) override { at = Clock::now(); }
    void onStop(int, const std::string&, engine::audio::StopReason) override {}
    Clock::time_point at;
};

struct Case {
    const char* name;
    std::string file;
    bool cold;  // dropped from the cache before every play
};

MixerAudioEngine* g_engine = nullptr;
AcceptStamp g_stamp;
std::map<std::string, std::vector<double>> g_samples;  // milliseconds per case
int g_failures = 0;

void measure(benchmark::State& state, const Case& c) {
    std::vector<double>& samples = g_samples[c.name];
    if (!c.cold) g_engine->stop(g_engine->play(c.file, false, 1.0f));
    for (auto _ : state) {
        if (c.cold) g_engine->uncache(c.file);
        const Clock::time_point called = Clock::now();
        const int id = g_engine->play(c.file, false, 1.0f);
        if (id < 0) {
            state.SkipWithError("play failed");
            break;
        }
        const std::chrono::duration<double> taken = g_stamp.at - called;
        state.SetIterationTime(taken.count());
        samples.push_back(taken.count() * 1000.0);
        g_engine->stop(id);
    }
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

int framesArgument(int& argc, char** argv) {
    int frames = 200;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") != 0) continue;
        frames = std::max(1, std::atoi(argv[i + 1]));
        for (int j = i; j + 2 <= argc; ++j)
            argv[j] = argv[j + 2];
        argc -= 2;
        break;
    }
    return frames;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int frames = framesArgument(argc, argv);
    benchmark::Initialize(&argc, argv);
    engine::core::setLogSink([](const engine::core::LogRecord& record) {
        if (record.level >= engine::core::LogLevel::Warning) ++g_failures;
    });

    std::string pattern = (std::filesystem::temp_directory_path() / "bench_audio_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const std::filesystem::path folder = pattern;
    // Lengths like the game's: a 1 s effect and a music track of a minute.
    const std::string effect = (folder / "effect.mp3").string();
    const std::string music = (folder / "music.mp3").string();
    if (!engine::audio::testing::writeToneMp3(effect, 1.0) ||
        !engine::audio::testing::writeToneMp3(music, 60.0, 220.0)) {
        std::fprintf(stderr, "bench_audio: lame could not write the test sounds\n");
        return 1;
    }

    MixerAudioEngine audio;
    g_engine = &audio;
    audio.addObserver(&g_stamp);
    const std::vector<Case> cases = {
        {"effect_cached", effect, false},
        {"effect_first_play", effect, true},
        {"music_first_play", music, true},
    };
    for (const Case& c : cases) {
        benchmark::RegisterBenchmark(c.name, measure, c)
            ->Iterations(frames)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\nplay() to mixer accepting the chunk, %d plays each (goal: effects < %.1f ms)\n",
                frames, kFrameMs);
    std::printf("%-20s %10s %10s %10s  %s\n", "case", "median ms", "p99 ms", "max ms",
                "effect goal");
    for (const Case& c : cases) {
        const std::vector<double>& s = g_samples[c.name];
        if (s.empty()) continue;
        const double max = *std::max_element(s.begin(), s.end());
        const bool isEffect = std::string(c.name).starts_with("effect");
        std::printf("%-20s %10.3f %10.3f %10.3f  %s\n", c.name, percentile(s, 0.5),
                    percentile(s, 0.99), max, isEffect ? (max < kFrameMs ? "met" : "MISSED") : "-");
    }

    audio.end();
    benchmark::Shutdown();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    engine::core::setLogSink(nullptr);
    if (g_failures > 0)
        std::fprintf(stderr, "bench_audio: %d warnings or errors logged\n", g_failures);
    return g_failures > 0 ? 1 : 0;
}
