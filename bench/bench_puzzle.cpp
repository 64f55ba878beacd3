// Puzzle page cost, headless at 1280x800 on the Christmas puzzle with its living scene and
// snow: a finger dragging a piece round in circles, then the celebration with all fifteen
// balloons in the air. Prints, for each, the CPU time per frame of our own work (input,
// timers and actions, then preparing the quads) without the GL driver's share, and the draw
// calls. Takes --frames N (frames measured per phase); fails on any logged warning or error.
// Goals: under 1.5 ms a frame while dragging, under 2 ms with the balloons.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "KOVAS/touch/KOVAS_TouchObjectShadow.h"
#include "bench/BenchRun.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/Application.h"
#include "game/pages/GameManager.h"
#include "game/pages/puzzlePageLayer.h"
#include "game/scenes/PuzzleSelector.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kTheme = 3;

struct Figures {
    double work = 0, visit = 0;
    unsigned drawCalls = 0;
};

class Frames {
  public:
    Frames(bench::BenchRun& bench) : bench_(bench) {}

    void touch(input::InputEvent::Type type, core::Vec2 at) {
        input::InputEvent event;
        event.type = type;
        event.location = at;
        scene::Director::getInstance().getEventQueue().push(event);
    }

    // One frame; `measured` frames add their time to `into`.
    void step(Figures* into) {
        scene::Director& director = scene::Director::getInstance();
        render::Renderer& renderer = bench_.renderer();
        bench_.clock().advance(kDt);
        auto t0 = Clock::now();
        // Input, timers and actions, without drawing.
        director.setRenderer(nullptr);
        director.drawScene(kDt);
        director.setRenderer(&renderer);
        auto t1 = Clock::now();
        renderer.beginFrame();
        if (scene::Scene* running = director.getRunningScene())
            running->visit(renderer, core::Mat4::identity(), 0);
        auto t2 = Clock::now();
        renderer.endFrame();
        if (!into) return;
        into->work += std::chrono::duration<double, std::milli>(t1 - t0).count();
        into->visit += std::chrono::duration<double, std::milli>(t2 - t1).count();
        into->drawCalls = renderer.getLastFrameStats().drawCalls;
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i)
            step(nullptr);
    }

  private:
    bench::BenchRun& bench_;
};

void print(const char* what, const Figures& f, long frames) {
    std::printf(
        "  %s: CPU %.3f ms/frame (input, timers, actions %.3f; visit %.3f), %u draw calls\n", what,
        (f.work + f.visit) / frames, f.work / frames, f.visit / frames, f.drawCalls);
}

}  // namespace

int main(int argc, char** argv) {
    auto frameCount = bench::BenchRun::frames(argc, argv, "bench_puzzle", 600);
    if (!frameCount) return 2;
    const long frames = *frameCount;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    bench::BenchRun bench("bench_puzzle");
    if (!bench.ok()) return 1;
    game::Application::connectSound();
    game::puzzlePageLayer::registerWithGameManager();
    auto* manager = game::GameManager::sharedInstance();
    manager->setKey(kTheme);
    game::PuzzleSelector::sharedInstance()->initPuzzleSelector(kTheme);
    scene::Scene* scene = manager->getScene(game::GameManager::SCENE_PUZZLE_PAGE, false);
    if (!scene) return 1;
    scene::Director::getInstance().runWithScene(scene);
    auto* page = dynamic_cast<game::puzzlePageLayer*>(scene->getChildren().front());
    Frames loop(bench);
    loop.run(2.f);

    // The piece farthest from home circles without coming near it.
    game::puzzlePageLayer::Piece* piece = nullptr;
    for (auto* candidate : page->getPieces())
        if (!piece || candidate->getPosition().distance(candidate->getFinalPosition()) >
                          piece->getPosition().distance(piece->getFinalPosition()))
            piece = candidate;
    using Type = input::InputEvent::Type;
    const core::Vec2 centre = piece->getPosition();
    loop.touch(Type::TouchBegan, centre);
    loop.step(nullptr);
    Figures drag;
    for (long f = 0; f < frames; ++f) {
        const float a = 0.1f * static_cast<float>(f);
        loop.touch(Type::TouchMoved, centre + core::Vec2(40.f * std::cos(a), 40.f * std::sin(a)));
        loop.step(&drag);
    }
    loop.touch(Type::TouchEnded, piece->getPosition());
    loop.step(nullptr);

    // Every piece home (a piece lying over another may be taken first, so round again),
    // then on until the last wave is in the air.
    for (int round = 0; round < 10 && !page->getPuzzleCompleted(); ++round)
        for (auto* each : page->getPieces()) {
            if (each->getLocked()) continue;
            loop.touch(Type::TouchBegan, each->getPosition());
            loop.touch(Type::TouchMoved, each->getFinalPosition());
            loop.touch(Type::TouchEnded, each->getFinalPosition());
            loop.step(nullptr);
        }
    // From the third wave's start on, while the first balloons are still in the air.
    const auto& delays = page->getBalloonDelays();
    loop.run(delays.size() > 10 ? delays[10] + 0.1f : 0.f);
    const std::size_t flying = page->getBalloons().size();
    Figures party;
    for (long f = 0; f < frames; ++f)
        loop.step(&party);

    std::printf("bench_puzzle: theme %d at 1280x800 with its scene and snow, %ld frames each\n",
                kTheme, frames);
    print("dragging a piece", drag, frames);
    std::printf("  celebration, %zu balloons at its start:\n", flying);
    print("balloons, scene and snow", party, frames);
    return bench.finish();
}
