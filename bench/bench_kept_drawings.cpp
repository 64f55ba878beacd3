// The paint page's opening with a hundred kept drawings against none, headless at 1280x800:
// the time from asking for the page until its first frame is drawn (the median of --opens
// openings; goal: at most 50 ms more), the longest frame while the strip's small pictures come
// in from the worker, and what the process holds once those near the visible part are shown
// and after the strip has been dragged to its far end, every one shown (goal: at most 16 MB
// more, resident memory and textures), and how long keeping one drawing takes as the page is
// left. --drawings N sets how many are kept (100 by default),
// --frames N the frames run after each opening. Fails on any logged warning or error.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "KOVAS/platform/KOVAS_Services.h"
#include "KOVAS/widgets/KOVAS_MessageBox.h"
#include "bench/BenchRun.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/pages/DrawingStrip.h"
#include "game/pages/GameManager.h"
#include "game/pages/KeptDrawings.h"
#include "game/pages/PaintPageLayer.h"
#include "game/scenes/PuzzleSelector.h"
#include "tests/game/ForgetGame.h"
#include "tests/game/StandInPage.h"
#include "tests/game/soak/PageSoak.h"
#include "tests/support/Harness.h"

using Clock = std::chrono::steady_clock;
using engine::scene::Director;

namespace {

constexpr int kTheme = 1;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

game::PaintPageLayer* runningPaintPage() {
    engine::scene::Scene* scene = Director::getInstance().getRunningScene();
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<game::PaintPageLayer*>(scene->getChildren().front());
}

struct Opening {
    double openMs = 0.0;
    double worstFrameMs = 0.0;
    soak::Figures held;
    int shown = 0;
    // After dragging the strip to its far end, every small picture shown.
    soak::Figures heldAll;
    int shownAll = 0;
};

// Asks for the paint page, draws its first frame, then runs `frames` more (and as many as
// the small pictures need), and goes back to the stand-in main page.
Opening open(testsupport::Harness& h, long frames) {
    Opening result;
    auto* manager = game::GameManager::sharedInstance();
    const auto t0 = Clock::now();
    engine::scene::Scene* scene = manager->getScene(game::GameManager::SCENE_PAINT_PAGE, false);
    Director::getInstance().replaceScene(scene);
    h.step();
    result.openMs = ms(Clock::now() - t0);
    game::PaintPageLayer* page = runningPaintPage();
    game::DrawingStrip* strip = page ? page->getDrawingStrip() : nullptr;
    for (long frame = 0;
         frame < frames || (strip && strip->getWaitingCount() > 0 && frame < 100000); ++frame) {
        const auto f0 = Clock::now();
        h.step();
        result.worstFrameMs = std::max(result.worstFrameMs, ms(Clock::now() - f0));
    }
    result.shown = strip ? strip->getLoadedCount() : 0;
    result.held = soak::PageSoak::figures();
    for (int drag = 0; strip && drag < 200 &&
                       strip->getLoadedCount() < static_cast<int>(strip->getDrawings().size());
         ++drag) {
        const engine::core::Rect band = strip->getBand();
        const float y = band.getMidY();
        h.drag({band.getMaxX() - 10.f, y}, {band.getMinX() + 10.f, y}, 8);
        for (int frame = 0; strip->getWaitingCount() > 0 && frame < 100000; ++frame)
            h.step();
    }
    result.shownAll = strip ? strip->getLoadedCount() : 0;
    result.heldAll = soak::PageSoak::figures();
    Director::getInstance().replaceScene(
        manager->getScene(game::GameManager::SCENE_MAIN_PAGE, false));
    h.step(2);
    return result;
}

// The median opening of `opens`, with the worst frame and the figures of the last.
Opening typical(testsupport::Harness& h, long frames, long opens) {
    std::vector<double> times;
    Opening last;
    for (long k = 0; k < opens; ++k) {
        last = open(h, frames);
        times.push_back(last.openMs);
    }
    std::sort(times.begin(), times.end());
    last.openMs = times[times.size() / 2];
    return last;
}

// One kept drawing made on the page, then copied under other names and times: the strip
// reads and decodes each one as if the child had made it.
bool keepDrawings(testsupport::Harness& h, long count, double& keepMs) {
    game::PaintPageLayer* page = runningPaintPage();
    if (!page) return false;
    h.drag({300.f, 300.f}, {900.f, 500.f}, 20);
    h.drag({300.f, 500.f}, {900.f, 300.f}, 20);
    const auto t0 = Clock::now();
    if (!page->keepDrawing(false) || page->getDrawingId().empty()) return false;
    keepMs = ms(Clock::now() - t0);
    const game::KeptDrawings kept = game::KeptDrawings::forTheme(kTheme);
    const std::string id = page->getDrawingId();
    namespace fs = std::filesystem;
    for (long k = 1; k < count; ++k) {
        const std::string copy = id + "-" + std::to_string(k);
        std::error_code error;
        fs::copy_file(kept.folder() + id + ".png", kept.folder() + copy + ".png", error);
        fs::copy_file(kept.thumbnailPath(id), kept.thumbnailPath(copy), error);
        std::ofstream(kept.folder() + copy + ".txt")
            << "theme " << kTheme << "\ntime " << k << "\nsize 1280 800\n";
        if (error) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    auto values = bench::BenchRun::options(argc, argv, "bench_kept_drawings",
                                           {{"--frames", 60}, {"--drawings", 100}, {"--opens", 5}});
    if (!values) return 2;
    const long frames = std::max(1L, values->at("--frames"));
    const long drawings = std::max(1L, values->at("--drawings"));
    const long opens = std::max(1L, values->at("--opens"));
    int problems = 0;
    engine::core::setLogSink([&problems](const engine::core::LogRecord& record) {
        problems += record.level == engine::core::LogLevel::Warning ||
                    record.level == engine::core::LogLevel::Error;
    });
    int status = 0;
    {
        testsupport::Harness h({1280.f, 800.f});
        if (!h.ok()) return 1;
        kovas::KOVAS_Services::get().createMessageBox = &kovas::KOVAS_MessageBox::createForRequest;
        game::PaintPageLayer::registerWithGameManager();
        auto* manager = game::GameManager::sharedInstance();
        manager->registerPage(game::GameManager::SCENE_MAIN_PAGE,
                              [] { return tests::StandInPage::create(); });
        manager->setKey(kTheme);
        game::PuzzleSelector::sharedInstance()->initPuzzleSelector(kTheme);
        Director::getInstance().runWithScene(
            manager->getScene(game::GameManager::SCENE_MAIN_PAGE, false));
        h.step();

        const Opening none = typical(h, frames, opens);
        Director::getInstance().replaceScene(
            manager->getScene(game::GameManager::SCENE_PAINT_PAGE, false));
        h.step();
        double keepMs = 0.0;
        if (!keepDrawings(h, drawings, keepMs)) {
            std::fprintf(stderr, "bench_kept_drawings: the drawings could not be kept\n");
            status = 1;
        }
        Director::getInstance().replaceScene(
            manager->getScene(game::GameManager::SCENE_MAIN_PAGE, false));
        h.step(2);
        const Opening many = typical(h, frames, opens);
        constexpr double kMb = 1 << 20;
        auto grown = [&](const soak::Figures& f) {
            return std::pair{(static_cast<double>(f.residentBytes) -
                              static_cast<double>(none.held.residentBytes)) /
                                 kMb,
                             (static_cast<double>(f.textureBytes) -
                              static_cast<double>(none.held.textureBytes)) /
                                 kMb};
        };
        std::printf(
            "bench_kept_drawings: paint page of theme %d at 1280x800 headless, median of "
            "%ld openings\n",
            kTheme, opens);
        std::printf("%-22s %10s %14s %10s %12s %8s\n", "kept drawings", "open_ms", "worst_frame_ms",
                    "rss_mb", "texture_mb", "shown");
        std::printf("%-22s %10.1f %14.1f %10.1f %12.1f %8d\n", "0", none.openMs, none.worstFrameMs,
                    none.held.residentBytes / kMb, none.held.textureBytes / kMb, none.shown);
        std::printf("%-22ld %10.1f %14.1f %10.1f %12.1f %8d\n", drawings, many.openMs,
                    many.worstFrameMs, many.held.residentBytes / kMb, many.held.textureBytes / kMb,
                    many.shown);
        std::printf("%-22s %10s %14s %10.1f %12.1f %8d\n",
                    (std::to_string(drawings) + ", all scrolled").c_str(), "", "",
                    many.heldAll.residentBytes / kMb, many.heldAll.textureBytes / kMb,
                    many.shownAll);
        const auto [rss, textures] = grown(many.held);
        const auto [rssAll, texturesAll] = grown(many.heldAll);
        std::printf(
            "opening slower by %.1f ms (goal: at most 50); memory grown by %.1f MB "
            "resident, %.1f MB textures as it opens, %.1f MB and %.1f MB with every "
            "drawing scrolled into view (goal: at most 16 MB)\n",
            many.openMs - none.openMs, rss, textures, rssAll, texturesAll);
        std::printf("keeping one drawing as the page is left: %.1f ms\n", keepMs);
        if (many.shown == 0) {
            std::fprintf(stderr, "bench_kept_drawings: the strip showed none of %ld drawings\n",
                         drawings);
            status = 1;
        }
        tests::forgetGameState();
    }
    engine::core::setLogSink(nullptr);
    if (problems) {
        std::fprintf(stderr, "bench_kept_drawings: %d warnings or errors logged\n", problems);
        status = 1;
    }
    return status;
}
