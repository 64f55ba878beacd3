// Skeleton cost: 50 balloons from the game's own balloon skeleton, each playing a colour
// variant, a rise and a pop on three tracks at once, headless at 1280x800. Prints the CPU time
// per frame of advancing and posing them (the update) and of preparing their quads (the
// visit), and the draw calls. Takes --frames N; fails on any logged warning or error. The
// goal is under 0.5 ms per frame for the 50 together.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchRun.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kBalloons = 50;
constexpr float kDt = 1.f / 60.f;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void startTracks(skeleton::SkeletonAnimation* balloon, int i) {
    const std::string set = "set " + std::to_string(1 + i % 3);
    const std::string rise = "move up " + std::to_string(1 + i % 2);
    const std::string pop = i % 4 == 3 ? "deflate" : "explosion " + std::to_string(1 + i % 3);
    balloon->setAnimation(1, set, true);
    balloon->setAnimation(0, rise, true);
    balloon->setAnimation(2, pop, true);
}

}  // namespace

int main(int argc, char** argv) {
    auto frameCount = bench::BenchRun::frames(argc, argv, "bench_skeleton", 300);
    if (!frameCount) return 2;
    const long frames = *frameCount;
    bench::BenchRun bench("bench_skeleton");
    if (!bench.ok()) return 1;
    render::Renderer* renderer = &bench.renderer();
    core::ManualClock& clock = bench.clock();
    scene::Director& director = scene::Director::getInstance();

    scene::Scene* scene = scene::Scene::create();
    for (int i = 0; i < kBalloons; ++i) {
        auto* balloon =
            skeleton::SkeletonAnimation::createWithJsonFile("balloon.json", "balloon.atlas");
        if (!balloon) return 1;
        balloon->setScale(1280.f * 0.3f / 577.f);
        balloon->setPosition(25.f + 25.f * i, 100.f);
        startTracks(balloon, i);
        scene->addChild(balloon);
    }
    director.runWithScene(scene);
    director.drawScene(kDt);

    double update = 0, visit = 0;
    unsigned drawCalls = 0;
    for (long f = 0; f < frames; ++f) {
        clock.advance(kDt);
        auto t0 = Clock::now();
        director.getScheduler().update(kDt);
        auto t1 = Clock::now();
        renderer->beginFrame();
        scene->visit(*renderer, core::Mat4::identity(), 0);
        auto t2 = Clock::now();
        renderer->endFrame();
        update += ms(t1 - t0);
        visit += ms(t2 - t1);
        drawCalls = renderer->getLastFrameStats().drawCalls;
    }
    std::printf("bench_skeleton: %d balloons, 3 tracks each, %ld frames\n", kBalloons, frames);
    std::printf("  update %.3f ms/frame, visit %.3f ms/frame, CPU %.3f ms/frame, %u draw calls\n",
                update / frames, visit / frames, (update + visit) / frames, drawCalls);

    return bench.finish();
}
