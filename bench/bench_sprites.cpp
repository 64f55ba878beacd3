// Sprite throughput: 500, 2,000 and 8,000 sprites from 8 generated sheet textures, each on a
// repeating move/rotate/fade sequence, headless at 1280x800. Prints the median frame's main-thread
// CPU time of the update (scheduler and actions), draw preparation (the scene visit that
// transforms and batches quads), submission (GL calls) and of the whole frame, the worst frame, and
// the draw calls. Sprites are added
// sorted by texture, so the draw calls should equal the 8 texture runs. Takes --frames N and
// --count N (that many sprites only); fails on any logged warning or error. The goals: under
// 1 ms of CPU for 2,000 sprites, and 8,000 costing at most 4.2 times what 2,000 cost.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchRun.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kSheets = 8;
constexpr int kSheetSize = 256;
constexpr int kFrameSize = 64;  // 16 frames a sheet
constexpr float kDt = 1.f / 60.f;

// CPU time of this thread in milliseconds: the software rasteriser's own threads (the GPU's
// share of the work) and other programs taking the processor away do not count.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// A sheet of 4x4 frames, each a disc of its own colour on a clear background.
render::Texture2D* makeSheet(int index) {
    std::vector<std::uint8_t> rgba(kSheetSize * kSheetSize * 4, 0);
    for (int y = 0; y < kSheetSize; ++y)
        for (int x = 0; x < kSheetSize; ++x) {
            int fx = x % kFrameSize - kFrameSize / 2, fy = y % kFrameSize - kFrameSize / 2;
            if (fx * fx + fy * fy > (kFrameSize / 2 - 2) * (kFrameSize / 2 - 2)) continue;
            int frame = (y / kFrameSize) * 4 + x / kFrameSize;
            std::uint8_t* p = &rgba[(y * kSheetSize + x) * 4];
            p[0] = static_cast<std::uint8_t>(40 + index * 26);
            p[1] = static_cast<std::uint8_t>(frame * 15);
            p[2] = static_cast<std::uint8_t>(255 - index * 20);
            p[3] = 255;
        }
    render::Image image;
    image.initWithRawData(rgba.data(), kSheetSize, kSheetSize);
    image.setPremultipliedOnUpload(true);
    return render::TextureCache::getInstance().addImage(image, "sheet_" + std::to_string(index));
}

actions::Action* wander(int i) {
    float dx = static_cast<float>((i * 37) % 200 - 100),
          dy = static_cast<float>((i * 53) % 160 - 80);
    float time = 1.f + static_cast<float>(i % 7) * 0.25f;
    auto* out = actions::Spawn::create({actions::MoveBy::create(time, {dx, dy}),
                                        actions::RotateBy::create(time, 180.f),
                                        actions::FadeTo::create(time, 96)});
    auto* back = actions::Spawn::create({actions::MoveBy::create(time, {-dx, -dy}),
                                         actions::RotateBy::create(time, 180.f),
                                         actions::FadeTo::create(time, 255)});
    return actions::RepeatForever::create(actions::Sequence::create({out, back}));
}

struct Figures {
    double update = 0, prepare = 0, submit = 0, total = 0, worstTotal = 0;
    unsigned drawCalls = 0, quads = 0;
};

Figures run(int count, long frames, render::Renderer& renderer,
            const std::vector<std::vector<render::SpriteFrame*>>& sheets) {
    scene::Director& director = scene::Director::getInstance();
    scene::Scene* root = scene::Scene::create();
    core::Size win = director.getWinSize();
    // Sorted by sheet: all sprites of sheet 0 first, then sheet 1, and so on.
    for (int i = 0; i < count; ++i) {
        int sheet = i * kSheets / count;
        const auto& frameList = sheets[static_cast<std::size_t>(sheet)];
        scene::Sprite* sprite =
            scene::Sprite::createWithSpriteFrame(frameList[i % frameList.size()]);
        sprite->setPosition(static_cast<float>((i * 7919) % static_cast<int>(win.width)),
                            static_cast<float>((i * 104729) % static_cast<int>(win.height)));
        sprite->setScale(0.5f);
        sprite->runAction(wander(i));
        root->addChild(sprite);
    }
    director.replaceScene(root);
    director.drawScene(kDt);  // the scene enters; its actions start on the next update

    Figures f;
    std::vector<double> update, prepare, submit, total;
    for (long frame = 0; frame < frames; ++frame) {
        const double t0 = cpuMs();
        director.getScheduler().update(kDt);
        director.getActionManager().update(kDt);
        const double t1 = cpuMs();
        renderer.beginFrame();
        root->visit(renderer, core::Mat4::identity(), 0);
        const double t2 = cpuMs();
        renderer.endFrame();
        const double t3 = cpuMs();
        // Waits for the software rasteriser outside the timed part, so that a frame's
        // submission is not charged with finishing the one before.
        renderer.readPixels(nullptr, 0, 0, 1, 1);
        core::AutoreleasePool::current().drain();
        update.push_back(t1 - t0);
        prepare.push_back(t2 - t1);
        submit.push_back(t3 - t2);
        total.push_back(t3 - t0);
        f.drawCalls = renderer.getLastFrameStats().drawCalls;
        f.quads = renderer.getLastFrameStats().quads;
    }
    f.update = median(update);
    f.prepare = median(prepare);
    f.submit = median(submit);
    f.total = median(total);
    f.worstTotal = *std::max_element(total.begin(), total.end());
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    auto options =
        bench::BenchRun::options(argc, argv, "bench_sprites", {{"--frames", 300}, {"--count", 0}});
    if (!options) return 2;
    const long frames = std::max(1L, options->at("--frames"));
    const long onlyCount = options->at("--count");
    bench::BenchRun bench("bench_sprites");
    if (!bench.ok()) return 1;
    render::Renderer* renderer = &bench.renderer();

    std::vector<std::vector<render::SpriteFrame*>> sheets(kSheets);
    std::vector<core::RefPtr<render::SpriteFrame>> keep;
    for (int s = 0; s < kSheets; ++s) {
        render::Texture2D* texture = makeSheet(s);
        for (int y = 0; y < kSheetSize; y += kFrameSize)
            for (int x = 0; x < kSheetSize; x += kFrameSize) {
                auto* frame = render::SpriteFrame::create(
                    texture, core::Rect(static_cast<float>(x), static_cast<float>(y), kFrameSize,
                                        kFrameSize));
                keep.emplace_back(frame);
                sheets[static_cast<std::size_t>(s)].push_back(frame);
            }
    }

    std::printf("bench_sprites: %ld frames each, 1280x800 headless, %d sheet textures\n", frames,
                kSheets);
    std::printf("%8s %10s %10s %10s %10s %10s %6s %7s\n", "sprites", "update", "prepare", "submit",
                "cpu total", "worst", "draws", "quads");
    std::vector<int> counts{500, 2000, 8000};
    if (onlyCount > 0) counts = {static_cast<int>(onlyCount)};
    std::map<int, Figures> figures;
    for (int count : counts) {
        Figures f = run(count, frames, *renderer, sheets);
        figures[count] = f;
        std::printf("%8d %8.3fms %8.3fms %8.3fms %8.3fms %8.3fms %6u %7u\n", count, f.update,
                    f.prepare, f.submit, f.total, f.worstTotal, f.drawCalls, f.quads);
    }
    if (figures.count(2000) && figures.count(8000)) {
        const Figures &small = figures[2000], &large = figures[8000];
        std::printf(
            "8000 / 2000: update %.2fx, prepare %.2fx, submit %.2fx, cpu total %.2fx "
            "(goal <= 4.20x)\n",
            large.update / small.update, large.prepare / small.prepare, large.submit / small.submit,
            large.total / small.total);
    }

    keep.clear();
    return bench.finish();
}
