// The page soak at length: a player going main page, puzzle to its celebration, paint page and
// Back round and round through all nine themes, headless at 1280x800. Prints what the process
// holds after the first 50 page changes, every 150 and at the end, and the highest of each
// after the first 50, so growth shows at a glance. --soak N sets the number of changes (1,000 by
// default); CTest runs a few. Fails when a page did not come or when anything was logged as a
// problem.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "tests/game/soak/PageSoak.h"
#include "tests/support/Harness.h"

namespace {

constexpr int kSettledChanges = 50;
// A progress line this often, on the main page.
constexpr int kProgressChanges = 150;

void print(const char* when, int changes, const soak::Figures& f) {
    std::printf("soak %s changes=%d live_objects=%zu texture_mb=%.1f rss_mb=%.1f\n", when, changes,
                f.liveObjects, static_cast<double>(f.textureBytes) / (1 << 20),
                static_cast<double>(f.residentBytes) / (1 << 20));
}

}  // namespace

int main(int argc, char** argv) {
    int changes = 1000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--soak") == 0 && i + 1 < argc) {
            changes = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--soak CHANGES]\n", argv[0]);
            return 2;
        }
    }
    // A line as soon as it is known: a long run is watched while it goes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Headless like the tests, unless the environment picks the drivers.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int problems = 0;
    engine::core::setLogSink([&problems](const engine::core::LogRecord& record) {
        if (record.level == engine::core::LogLevel::Warning ||
            record.level == engine::core::LogLevel::Error)
            ++problems;
    });
    int status = 0;
    {
        testsupport::Harness harness({1280.f, 800.f});
        if (!harness.ok()) {
            std::fprintf(stderr, "bench_soak: no GL context\n");
            return 1;
        }
        soak::PageSoak soak(harness, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        soak::Figures peak;
        bool settledShown = false;
        while (soak.changes() < changes) {
            if (!soak.change()) {
                std::fprintf(stderr, "bench_soak: %s\n", soak.failure().c_str());
                status = 1;
                break;
            }
            // Figures are compared on the main page, between rounds.
            if (!soak.onMainPage()) continue;
            const soak::Figures now = soak::PageSoak::figures();
            if (!settledShown && soak.changes() >= kSettledChanges) {
                print("settled", soak.changes(), now);
                settledShown = true;
            }
            if (soak.changes() % kProgressChanges == 0) print("at", soak.changes(), now);
            if (settledShown) {
                peak.liveObjects = std::max(peak.liveObjects, now.liveObjects);
                peak.textureBytes = std::max(peak.textureBytes, now.textureBytes);
                peak.residentBytes = std::max(peak.residentBytes, now.residentBytes);
            }
        }
        print("end", soak.changes(), soak::PageSoak::figures());
        if (settledShown) print("highest", soak.changes(), peak);
    }
    engine::core::setLogSink(nullptr);
    if (problems > 0) {
        std::fprintf(stderr, "bench_soak: %d warnings or errors logged\n", problems);
        status = 1;
    }
    return status;
}
