// The living theme scenes at 1280x800, headless: each theme's scene built on its background,
// every character tapped and tapped again as soon as it is free, so that all of them animate
// at once (theme 3 with its snow is the busiest). Prints, per theme, the CPU time of a whole
// frame of our own work (input, timers and actions, the scene visit that transforms and
// batches, and the GL submission) as mean and worst, with draw calls and quads. The wait for
// the software rasteriser is left out. Takes --frames N; fails on any logged warning or
// error. The goal is under 1 ms a frame for the busiest scene in a Release build.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#include "KOVAS/sound/KOVAS_AudioEngine.h"
#include "KOVAS/touch/KOVAS_TouchObject.h"
#include "bench/BenchRun.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/InputEvent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/scenes/PuzzleSelector.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kWarmUpFrames = 30;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void collect(scene::Node* root, std::vector<kovas::KOVAS_TouchObject*>& out) {
    for (scene::Node* child : root->getChildren()) {
        if (auto* object = dynamic_cast<kovas::KOVAS_TouchObject*>(child)) out.push_back(object);
        collect(child, out);
    }
}

// Taps every free character: a press on one frame, the lift on the next.
class Tapper {
  public:
    explicit Tapper(scene::Node* root) { collect(root, objects_); }

    void queueTaps() {
        input::EventQueue& queue = scene::Director::getInstance().getEventQueue();
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            kovas::KOVAS_TouchObject* o = objects_[i];
            const core::Size size = o->getContentSize();
            input::InputEvent event;
            event.id = static_cast<int>(i);
            event.location = o->convertToWorldSpace({size.width / 2, size.height / 2});
            if (pressed_[o]) {
                event.type = input::InputEvent::Type::TouchEnded;
                pressed_[o] = false;
            } else if (o->getNumberOfRunningActions() == 0 || !tappedOnce_[o]) {
                event.type = input::InputEvent::Type::TouchBegan;
                pressed_[o] = tappedOnce_[o] = true;
            } else {
                continue;
            }
            queue.push(event);
        }
    }
    std::size_t count() const { return objects_.size(); }

  private:
    std::vector<kovas::KOVAS_TouchObject*> objects_;
    std::map<kovas::KOVAS_TouchObject*, bool> pressed_, tappedOnce_;
};

struct Figures {
    double mean = 0, worst = 0;
    unsigned drawCalls = 0, quads = 0;
    std::size_t characters = 0, busiest = 0, flakes = 0;
};

Figures run(int theme, long frames, render::Renderer& renderer, core::ManualClock& clock) {
    scene::Director& director = scene::Director::getInstance();
    scene::Scene* page = scene::Scene::create();
    game::PuzzleSelector* selector = game::PuzzleSelector::sharedInstance();
    selector->initPuzzleSelector(theme);
    selector->loadSfondoPuzzle(page);
    selector->loadAnimazioni(page);
    director.replaceScene(page);
    director.drawScene(kDt);  // the page enters; its listeners and actions start

    Tapper tapper(page);
    Figures f;
    f.characters = tapper.count();
    const auto frame = [&] {
        tapper.queueTaps();
        clock.advance(kDt);
        const auto t0 = Clock::now();
        director.drawScene(kDt);
        const double took = ms(Clock::now() - t0);
        // Waits for the software rasteriser outside the timed part.
        renderer.readPixels(nullptr, 0, 0, 1, 1);
        return took;
    };
    for (int i = 0; i < kWarmUpFrames; ++i)
        frame();
    for (long i = 0; i < frames; ++i) {
        const double took = frame();
        f.mean += took;
        f.worst = std::max(f.worst, took);
        f.drawCalls = renderer.getLastFrameStats().drawCalls;
        f.quads = renderer.getLastFrameStats().quads;
        std::size_t busy = 0;
        for (scene::Node* child : page->getChildren())
            busy += child->getNumberOfRunningActions() > 0;
        f.busiest = std::max(f.busiest, busy);
    }
    if (auto* snow = theme == 3 ? selector->getSnowEmitter() : nullptr)
        f.flakes = snow->getParticleCount();
    f.mean /= static_cast<double>(frames);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    auto frames = bench::BenchRun::frames(argc, argv, "bench_scenes", 600);
    if (!frames) return 2;
    bench::BenchRun bench("bench_scenes");
    if (!bench.ok()) return 1;
    std::printf(
        "bench_scenes: %ld frames a theme after %d warm-up frames, 1280x800 headless,\n"
        "every character tapped again as soon as it is free\n",
        *frames, kWarmUpFrames);
    std::printf("%6s %11s %10s %10s %6s %7s %6s\n", "theme", "characters", "cpu mean", "worst",
                "draws", "quads", "flakes");
    for (int theme = 1; theme <= game::PuzzleSelector::kThemeCount; ++theme) {
        const Figures f = run(theme, *frames, bench.renderer(), bench.clock());
        std::printf("%6d %11zu %8.3fms %8.3fms %6u %7u %6zu\n", theme, f.characters, f.mean,
                    f.worst, f.drawCalls, f.quads, f.flakes);
    }
    kovas::KOVAS_AudioEngine::sharedInstance()->stopAllEffects();
    game::PuzzleSelector::destroyInstance();
    return bench.finish();
}
