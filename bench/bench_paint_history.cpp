// Undo history of the paint page at 2048x1536: N strokes of soft-edged stamps (--frames N,
// 500 by default) recorded one by one, then 50 undos and 50 redos. Prints the history's own
// byte count (the goal is under 32 MB), the steps kept, and the CPU time per record, undo and
// redo. Fails on any logged warning or error, never on a figure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "KOVAS/colouring/KOVAS_PaintHistory.h"
#include "bench/BenchRun.h"
#include "bench/SyntheticStroke.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 2048, kHeight = 1536;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
    auto strokes = bench::BenchRun::frames(argc, argv, "bench_paint_history", 500);
    if (!strokes) return 2;
    bench::BenchRun run("bench_paint_history");
    kovas::KOVAS_PaintHistory history(kWidth, kHeight);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    history.reset(rgba.data());
    std::size_t most = 0;
    Clock::duration recording{};
    for (long i = 0; i < *strokes; ++i) {
        bench::paintStroke(rgba, kWidth, kHeight, static_cast<unsigned>(i));
        auto t0 = Clock::now();
        history.record(rgba.data());
        recording += Clock::now() - t0;
        most = std::max(most, history.byteCount());
    }
    const int rounds = static_cast<int>(std::min<std::size_t>(50, history.undoCount()));
    auto t0 = Clock::now();
    for (int i = 0; i < rounds; ++i)
        history.undo(nullptr);
    auto t1 = Clock::now();
    for (int i = 0; i < rounds; ++i)
        history.redo(nullptr);
    auto t2 = Clock::now();
    std::printf(
        "paint history %dx%d, %ld strokes: at most %.1f MB (goal under 32 MB), %zu steps "
        "kept\n",
        kWidth, kHeight, *strokes, static_cast<double>(most) / (1024.0 * 1024.0),
        history.undoCount());
    std::printf("record %.2f ms a stroke; undo %.2f ms, redo %.2f ms a step (%d each)\n",
                ms(recording) / static_cast<double>(*strokes), rounds ? ms(t1 - t0) / rounds : 0.0,
                rounds ? ms(t2 - t1) / rounds : 0.0, rounds);
    return run.finish();
}
