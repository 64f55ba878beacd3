// A theme's puzzle cut again at run time, headless at 1280x800: the largest theme picture read
// and cut into 24 pieces (4 x 6) as the worker does while the curtain closes, and then the
// puzzle page's build on the main thread, as drawn and re-cut into the "more" choice. The
// curtain waits for the worker only when the cut takes longer than its closing (1 s). One
// round per 30 frames of --frames (at least one); prints medians. Fails on any logged warning
// or error, never on a figure.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "KOVAS/pages/KOVAS_PageLayer.h"
#include "KOVAS/pages/KOVAS_PieceCount.h"
#include "bench/BenchRun.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "game/app/Application.h"
#include "game/pages/GameManager.h"
#include "game/pages/puzzlePageLayer.h"
#include "game/puzzle/PictureJigsaw.h"
#include "game/puzzle/ThemeRecut.h"
#include "game/scenes/PuzzleSelector.h"

namespace {

using Clock = std::chrono::steady_clock;
using kovas::KOVAS_PieceCount;

double ms(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The theme whose whole picture has the most pixels.
int largestTheme() {
    int best = 1;
    long bestPixels = 0;
    for (int theme = 1; theme <= 9; ++theme) {
        engine::render::Image picture;
        const std::string path = engine::storage::FileUtils::getInstance().fullPathForFilename(
            game::ThemeRecut::pictureName(theme));
        if (!picture.initWithFile(path)) continue;
        const long pixels = static_cast<long>(picture.getWidth()) * picture.getHeight();
        if (pixels > bestPixels) best = theme, bestPixels = pixels;
    }
    return best;
}

// The page's build as the curtain's end runs it, with the cut finished meanwhile: its pictures
// read (or, re-cut, made from the cut), its pieces made and scattered, its scene set up.
double pageBuild(int theme) {
    game::GameManager* manager = game::GameManager::sharedInstance();
    manager->setKey(theme);
    game::PuzzleSelector::sharedInstance()->initPuzzleSelector(theme);
    game::ThemeRecut::shared().prepare(theme);
    game::ThemeRecut::shared().waitForWorker();
    // Every picture read again, as on a first visit: the last page and its textures are gone.
    engine::core::AutoreleasePool::current().drain();
    engine::render::TextureCache::getInstance().removeUnusedTextures();
    const auto t = Clock::now();
    engine::scene::Scene* scene = manager->getScene(game::GameManager::SCENE_PUZZLE_PAGE, false);
    return scene ? ms(t) : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    auto frames = bench::BenchRun::frames(argc, argv, "bench_recut", 300);
    if (!frames) return 2;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    bench::BenchRun run("bench_recut");
    if (!run.ok()) return 1;
    game::Application::connectSound();
    game::puzzlePageLayer::registerWithGameManager();
    // Settings of its own, so the player's choice is never touched.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quintaro-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto& settings = engine::storage::SettingsStore::getInstance();
    const std::string playersSettings = settings.getFilePath();
    settings.open((folder / "settings.json").string());

    const int theme = largestTheme();
    const std::string path = engine::storage::FileUtils::getInstance().fullPathForFilename(
        game::ThemeRecut::pictureName(theme));
    const long rounds = std::max(1L, *frames / 30);
    std::vector<double> read, cut, drawnBuild, recutBuild;
    int width = 0, height = 0;
    for (long round = 0; round < rounds; ++round) {
        auto t = Clock::now();
        engine::render::Image picture;
        picture.initWithFile(path);
        read.push_back(ms(t));
        width = picture.getWidth(), height = picture.getHeight();
        t = Clock::now();
        const game::PictureJigsaw jigsaw =
            game::PictureJigsaw::cut(picture, {4, 6}, static_cast<std::uint32_t>(round));
        cut.push_back(ms(t));

        settings.setString(KOVAS_PieceCount::kSettingKey,
                           KOVAS_PieceCount::word(KOVAS_PieceCount::Choice::AsDrawn));
        drawnBuild.push_back(pageBuild(theme));
        settings.setString(KOVAS_PieceCount::kSettingKey,
                           KOVAS_PieceCount::word(KOVAS_PieceCount::Choice::More));
        recutBuild.push_back(pageBuild(theme));
    }
    settings.open(playersSettings);
    std::filesystem::remove_all(folder);

    const double worker = median(read) + median(cut);
    std::printf("bench_recut: theme %d's picture (%dx%d, the largest), %ld round(s), medians:\n",
                theme, width, height, rounds);
    std::printf("  worker: read and decode %.1f ms, cut into 24 pieces %.1f ms, together %.1f ms\n",
                median(read), median(cut), worker);
    std::printf("  the curtain closes in %.0f ms: it waits %.1f ms for the cut\n",
                kovas::KOVAS_PageLayer::kCurtainSeconds * 1000.0,
                std::max(0.0, worker - kovas::KOVAS_PageLayer::kCurtainSeconds * 1000.0));
    std::printf(
        "  puzzle page build at 1280x800 on the main thread: as drawn %.1f ms, "
        "re-cut into more pieces %.1f ms\n",
        median(drawnBuild), median(recutBuild));
    return run.finish();
}
