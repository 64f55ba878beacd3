// The colouring canvas at 1280x800 with the magic border on: every frame a stroke segment of
// 200 stamps of the first brush is built, stamped through the region stencil into the drawing
// texture, and the outline picture is drawn over it. Prints, per frame, the main thread's CPU
// time for building the segment, preparing the frame (the visit) and submitting it (the GL
// calls), their total (goal: under 1 ms), the worst frame, the wall time of the same work
// (which includes waiting for Mesa's software rasteriser threads) and the draw calls. Takes
// --frames N; fails on any logged warning or error.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "KOVAS/colouring/KOVAS_MaskedPaintNode.h"
#include "bench/BenchRun.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr int kStamps = 200;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// CPU time of this thread, in milliseconds: what the game itself spends, without the time the
// rasteriser's own threads take.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    auto frames = bench::BenchRun::frames(argc, argv, "bench_paint", 600);
    if (!frames) return 2;
    bench::BenchRun bench("bench_paint");
    if (!bench.ok()) return 1;
    auto& renderer = bench.renderer();
    auto& director = engine::scene::Director::getInstance();

    bool stencil = kovas::KOVAS_MaskedPaintNode::detectStencilSupport();
    engine::scene::Scene* scene = engine::scene::Scene::create();
    kovas::KOVAS_MaskedPaintNode* surface = kovas::KOVAS_MaskedPaintNode::create(stencil);
    if (!surface) return 1;
    surface->setImageToPaint("1_dc.png");
    surface->setImageScale(1.f);
    surface->setImagePosition({128.f, 16.f});
    surface->setPaintModality(kovas::PaintModalityFree);
    surface->setPaintModality(kovas::PaintModalityBorder);
    surface->setBrushPredefinedType(kovas::KOVAS_Brush_Type_1);
    surface->setBrushDimension(50.f);
    surface->setBrushColor({230, 57, 70, 255});
    scene->addChild(surface);
    director.runWithScene(scene);
    director.drawScene(1.f / 60.f);

    // The stroke begins outside the picture, on the outer background: the stencil is its mask.
    engine::core::RefPtr<engine::input::Touch> touch =
        engine::input::Touch::create(0, {40.f, 400.f}, 0.0);
    surface->onTouchBegan(touch.get());
    kovas::KOVAS_PaintNode* brush = surface->getPaintNode();

    double segment = 0, prepare = 0, submit = 0, worst = 0, wall = 0;
    unsigned drawCalls = 0;
    std::size_t stamps = 0;
    for (long frame = 0; frame < *frames; ++frame) {
        float y = 100.f + static_cast<float>(frame % 600);
        auto w0 = Clock::now();
        double c0 = cpuMs();
        // 200 stamps four units apart across the window.
        engine::core::Vec2 from = brush->convert({40.f, y});
        brush->createLine(from, {from.x + 4.f * kStamps, from.y});
        stamps = brush->getPendingPoints().size();
        double c1 = cpuMs();
        renderer.beginFrame();
        scene->visit(renderer, engine::core::Mat4::identity(), 0);
        double c2 = cpuMs();
        renderer.endFrame();
        double c3 = cpuMs();
        wall += ms(Clock::now() - w0);
        // The software rasteriser finishes outside the timed part.
        renderer.readPixels(nullptr, 0, 0, 1, 1);
        engine::core::AutoreleasePool::current().drain();
        segment += c1 - c0;
        prepare += c2 - c1;
        submit += c3 - c2;
        worst = std::max(worst, c3 - c0);
        drawCalls = renderer.getLastFrameStats().drawCalls;
    }
    double n = static_cast<double>(*frames);
    std::printf("bench_paint: %ld frames, 1280x800 headless, stencil %s, %zu stamps a frame\n",
                *frames, stencil ? "on" : "off (not supported here)", stamps);
    std::printf("%10s %10s %10s %10s %10s %10s %6s\n", "segment", "prepare", "submit", "cpu total",
                "worst", "wall", "draws");
    std::printf("%8.3fms %8.3fms %8.3fms %8.3fms %8.3fms %8.3fms %6u   (goal: cpu under 1 ms)\n",
                segment / n, prepare / n, submit / n, (segment + prepare + submit) / n, worst,
                wall / n, drawCalls);
    return bench.finish();
}
