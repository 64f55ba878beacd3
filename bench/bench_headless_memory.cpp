// Resident memory of a headless run: a full window of moving sprites drawn and swapped the way
// the desktop program does it, 1,200 frames by default. Prints the resident set after a short
// warm-up and at the end, and the growth per frame, which should stay near zero: a headless
// run is meant to be as flat in memory as a windowed one. Takes --frames N; fails on any
// logged warning or error, never on the figures.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "bench/BenchRun.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kSprites = 400;
constexpr long kWarmUp = 60;

double residentMegabytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

render::Texture2D* makeDisc() {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> rgba(kSize * kSize * 4, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int dx = x - kSize / 2, dy = y - kSize / 2;
            if (dx * dx + dy * dy > (kSize / 2 - 2) * (kSize / 2 - 2)) continue;
            std::uint8_t* p = &rgba[(y * kSize + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 4);
            p[1] = static_cast<std::uint8_t>(y * 4);
            p[2] = 200;
            p[3] = 255;
        }
    render::Image image;
    image.initWithRawData(rgba.data(), kSize, kSize);
    image.setPremultipliedOnUpload(true);
    return render::TextureCache::getInstance().addImage(image, "disc");
}

}  // namespace

int main(int argc, char** argv) {
    auto frames = bench::BenchRun::frames(argc, argv, "bench_headless_memory", 1200);
    if (!frames) return 2;
    bench::BenchRun bench("bench_headless_memory");
    if (!bench.ok()) return 1;

    scene::Director& director = scene::Director::getInstance();
    scene::Scene* root = scene::Scene::create();
    root->addChild(scene::LayerColor::create({40, 90, 160, 255}));
    render::Texture2D* disc = makeDisc();
    const core::Size win = director.getWinSize();
    for (int i = 0; i < kSprites; ++i) {
        scene::Sprite* sprite = scene::Sprite::createWithTexture(disc);
        sprite->setPosition(static_cast<float>((i * 7919) % static_cast<int>(win.width)),
                            static_cast<float>((i * 104729) % static_cast<int>(win.height)));
        const core::Vec2 step{static_cast<float>(i % 9 - 4) * 20.f,
                              static_cast<float>(i % 7 - 3) * 20.f};
        sprite->runAction(actions::RepeatForever::create(actions::Sequence::create(
            {actions::MoveBy::create(1.f, step), actions::MoveBy::create(1.f, -step)})));
        root->addChild(sprite);
    }
    director.runWithScene(root);

    const long warmUp = std::min(kWarmUp, *frames / 2);
    double atWarmUp = residentMegabytes();
    for (long frame = 0; frame < *frames; ++frame) {
        if (frame == warmUp) atWarmUp = residentMegabytes();
        bench.clock().advance(kDt);
        director.drawScene(kDt);
        bench.window().swapBuffers();
    }
    const double atEnd = residentMegabytes();
    const long measured = std::max(1L, *frames - warmUp);
    std::printf("bench_headless_memory: %ld frames, 1280x800 headless, %d moving sprites\n",
                *frames, kSprites);
    std::printf("resident after %ld frames: %.1f MB, after %ld: %.1f MB, growth %.3f MB a frame\n",
                warmUp, atWarmUp, *frames, atEnd,
                (atEnd - atWarmUp) / static_cast<double>(measured));
    return bench.finish();
}
