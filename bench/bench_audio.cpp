// For a cached effect, an effect played for the first time and a first play of a music track:
// the main thread's own time (inside play(), plus the frame work that hands a track decoded on
// a worker to the mixer; goal: under 8 ms, so no frame is held up) and the time until the
// mixer has the sound (goal for effects: within one frame).
// Usage: bench_audio [--frames N] [google benchmark flags]; N plays per case (default 200).
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/sdlmixer/MixerAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "tests/engine/audio/Mp3Tone.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::audio::sdlmixer::MixerAudioEngine;

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kMainThreadGoalMs = 8.0;

struct Case {
    const char* name;
    std::string file;
    bool cold;  // dropped from the cache before every play
};

MixerAudioEngine* g_engine = nullptr;
struct Samples {
    std::vector<double> mainThread, untilMixed;  // milliseconds per play
};
std::map<std::string, Samples> g_samples;
int g_failures = 0;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The frame loop's part: run what the worker posted, timing only that work.
void measure(benchmark::State& state, const Case& c) {
    Samples& samples = g_samples[c.name];
    if (!c.cold) g_engine->stop(g_engine->play(c.file, false, 1.0f));
    auto& queue = engine::core::MainThreadQueue::shared();
    for (auto _ : state) {
        if (c.cold) g_engine->uncache(c.file);
        const Clock::time_point called = Clock::now();
        const int id = g_engine->play(c.file, false, 1.0f);
        double mainThread = msSince(called);
        if (id < 0) {
            state.SkipWithError("play failed");
            break;
        }
        while (Mix_Playing(-1) == 0) {
            if (queue.empty()) {
                std::this_thread::yield();
                continue;
            }
            const Clock::time_point frame = Clock::now();
            queue.runPending();
            mainThread += msSince(frame);
        }
        const double untilMixed = msSince(called);
        state.SetIterationTime(mainThread / 1000.0);
        samples.mainThread.push_back(mainThread);
        samples.untilMixed.push_back(untilMixed);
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

    std::printf(
        "\n%d plays each; main thread: play() and the frame work it causes (goal < %.1f ms);"
        "\nuntil mixed: play() to the mixer having the sound (goal for effects < %.1f ms)\n",
        frames, kMainThreadGoalMs, kFrameMs);
    std::printf("%-18s %12s %12s %12s  %-6s %14s  %s\n", "case", "main median", "main p99",
                "main max", "goal", "mixed median", "effect goal");
    for (const Case& c : cases) {
        const Samples& s = g_samples[c.name];
        if (s.mainThread.empty()) continue;
        const double mainMax = *std::max_element(s.mainThread.begin(), s.mainThread.end());
        const double mixedMax = *std::max_element(s.untilMixed.begin(), s.untilMixed.end());
        const bool isEffect = std::string(c.name).starts_with("effect");
        std::printf("%-18s %12.3f %12.3f %12.3f  %-6s %14.3f  %s\n", c.name,
                    percentile(s.mainThread, 0.5), percentile(s.mainThread, 0.99), mainMax,
                    mainMax < kMainThreadGoalMs ? "met" : "MISSED", percentile(s.untilMixed, 0.5),
                    isEffect ? (mixedMax < kFrameMs ? "met" : "MISSED") : "-");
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
