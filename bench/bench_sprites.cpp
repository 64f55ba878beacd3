// Sprite throughput: 500, 2,000 and 8,000 sprites from 8 generated sheet textures, each on a
// repeating move/rotate/fade sequence, headless at 1280x800. Prints, per frame, the update
// (scheduler and actions), draw preparation (the scene visit that transforms and batches
// quads), submission (GL calls) and their CPU total, with the draw calls. Sprites are added
// sorted by texture, so the draw calls should equal the 8 texture runs. Takes --frames N;
// fails on any logged warning or error. The goal is under 2 ms of CPU for 2,000 sprites and
// linear growth.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSheets = 8;
constexpr int kSheetSize = 256;
constexpr int kFrameSize = 64;  // 16 frames a sheet
constexpr float kDt = 1.f / 60.f;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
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
    double update = 0, prepare = 0, submit = 0, worstTotal = 0;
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
    for (long frame = 0; frame < frames; ++frame) {
        auto t0 = Clock::now();
        director.getScheduler().update(kDt);
        director.getActionManager().update(kDt);
        auto t1 = Clock::now();
        renderer.beginFrame();
        root->visit(renderer, core::Mat4::identity(), 0);
        auto t2 = Clock::now();
        renderer.endFrame();
        auto t3 = Clock::now();
        // Waits for the software rasteriser outside the timed part, so that a frame's
        // submission is not charged with finishing the one before.
        renderer.readPixels(nullptr, 0, 0, 1, 1);
        core::AutoreleasePool::current().drain();
        f.update += ms(t1 - t0);
        f.prepare += ms(t2 - t1);
        f.submit += ms(t3 - t2);
        f.worstTotal = std::max(f.worstTotal, ms(t3 - t0));
        f.drawCalls = renderer.getLastFrameStats().drawCalls;
        f.quads = renderer.getLastFrameStats().quads;
    }
    f.update /= static_cast<double>(frames);
    f.prepare /= static_cast<double>(frames);
    f.submit /= static_cast<double>(frames);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    auto frames = bench::BenchRun::frames(argc, argv, "bench_sprites", 300);
    if (!frames) return 2;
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

    std::printf("bench_sprites: %ld frames each, 1280x800 headless, %d sheet textures\n", *frames,
                kSheets);
    std::printf("%8s %10s %10s %10s %10s %10s %6s %7s\n", "sprites", "update", "prepare", "submit",
                "cpu total", "worst", "draws", "quads");
    for (int count : {500, 2000, 8000}) {
        Figures f = run(count, *frames, *renderer, sheets);
        std::printf("%8d %8.3fms %8.3fms %8.3fms %8.3fms %8.3fms %6u %7u\n", count, f.update,
                    f.prepare, f.submit, f.update + f.prepare + f.submit, f.worstTotal, f.drawCalls,
                    f.quads);
    }

    keep.clear();
    return bench.finish();
}
