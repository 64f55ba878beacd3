// The colouring page's region finder, region by region, on every theme's outline picture and on
// a 2048x1536 picture of many wobbly cells, against OpenCV's floodFill on the same pictures in
// the same process (flooding the alpha plane, where the outlines are). Prints the flood times
// (CPU time of the thread), their ratio (goal: ours at most 1.0x), and the first touch on the
// big pictures with its mask and upload (goal: under 10 ms). Takes --frames N: every picture is
// flooded once for every ten frames asked for (at least once); fails on any logged warning or
// error. Without OpenCV at build time the comparison column says so.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "KOVAS/colouring/KOVAS_FloodFill.h"
#include "bench/BenchRun.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"

#ifdef QUINTARO_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

struct Picture {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

bool isOutline(const std::uint8_t* p) {
    return p[0] <= 10 && p[1] <= 10 && p[2] <= 10 && p[3] == 255;
}

// Wobbly lines three pixels wide every `cell` pixels, inside a frame that leaves a wide outer
// background around them.
Picture cells(int width, int height, int cell) {
    Picture p{"synthetic " + std::to_string(width) + "x" + std::to_string(height), width, height,
              std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0)};
    const int margin = 96;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool inFrame = x >= margin && y >= margin && x < width - margin && y < height - margin;
            bool frame = inFrame && (x < margin + 3 || y < margin + 3 || x >= width - margin - 3 ||
                                     y >= height - margin - 3);
            int wx = x + static_cast<int>(10 * std::sin(y / 23.0));
            int wy = y + static_cast<int>(10 * std::sin(x / 31.0));
            bool line = inFrame && (wx % cell < 3 || wy % cell < 3);
            if (frame || line) p.rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] = 255;
        }
    return p;
}

// The first pixel of every area, in reading order: where the benchmark touches.
std::vector<int> seedsOf(const Picture& p) {
    std::vector<std::uint8_t> work = p.rgba;
    kovas::KOVAS_FloodFill finder;
    finder.setup(p.width, p.height, 4, work.data());
    std::vector<int> seeds;
    for (int i = 0; i < p.width * p.height; ++i) {
        const std::uint8_t* px = &work[static_cast<std::size_t>(i) * 4];
        if (isOutline(px) || (px[0] == 255 && px[1] == 0 && px[2] == 0)) continue;
        seeds.push_back(i);
        finder.floodfill(i % p.width, i / p.width, work.data(), p.width, p.height, 4,
                         kovas::KOVAS_FloodFill::kMarker);
    }
    return seeds;
}

double oursFlood(const Picture& p, const std::vector<int>& seeds, long reps) {
    double total = 0;
    for (long r = 0; r < reps; ++r) {
        std::vector<std::uint8_t> work = p.rgba;
        kovas::KOVAS_FloodFill finder;
        finder.setup(p.width, p.height, 4, work.data());
        double t0 = bench::threadCpuMs();
        for (int s : seeds)
            finder.floodfill(s % p.width, s / p.width, work.data(), p.width, p.height, 4,
                             kovas::KOVAS_FloodFill::kMarker);
        total += bench::threadCpuMs() - t0;
    }
    return total / static_cast<double>(reps);
}

#ifdef QUINTARO_HAVE_OPENCV
double opencvFlood(const Picture& p, const std::vector<int>& seeds, long reps) {
    cv::Mat alpha(p.height, p.width, CV_8UC1);
    for (int i = 0; i < p.width * p.height; ++i)
        alpha.data[i] = isOutline(&p.rgba[static_cast<std::size_t>(i) * 4]) ? 255 : 0;
    double total = 0;
    for (long r = 0; r < reps; ++r) {
        cv::Mat work = alpha.clone();
        cv::Rect box;
        double t0 = bench::threadCpuMs();
        for (int s : seeds)
            cv::floodFill(work, cv::Point(s % p.width, s / p.width), cv::Scalar(128), &box,
                          cv::Scalar(0), cv::Scalar(0), 4);
        total += bench::threadCpuMs() - t0;
    }
    return total / static_cast<double>(reps);
}
#endif

// The touch that claims the outer background, as the paint page makes it for every picture:
// flood, box, mask and upload. The median of `reps` runs, and the worst.
struct Touch {
    double median, worst;
};

Touch firstTouch(const Picture& p, long reps) {
    std::vector<double> times;
    for (long r = 0; r < reps; ++r) {
        std::vector<std::uint8_t> work = p.rgba;
        kovas::KOVAS_FloodFill finder;
        finder.setup(p.width, p.height, 4, work.data());
        double t0 = bench::threadCpuMs();
        finder.startFilling({1.f, 1.f}, {0, 0, 0, 0}, {0, 0, 0, 255});
        times.push_back(bench::threadCpuMs() - t0);
        engine::core::AutoreleasePool::current().drain();
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

}  // namespace

int main(int argc, char** argv) {
    auto frames = bench::BenchRun::frames(argc, argv, "bench_floodfill", 200);
    if (!frames) return 2;
    const long reps = std::max(1L, *frames / 10);
    bench::BenchRun bench("bench_floodfill");
    if (!bench.ok()) return 1;

    std::vector<Picture> pictures;
    for (int theme = 1; theme <= 9; ++theme) {
        std::string file = std::to_string(theme) + "_dc.png";
        engine::render::Image image;
        std::string path = engine::storage::FileUtils::getInstance().fullPathForFilename(file);
        if (path.empty() || !image.initWithFile(path)) continue;
        pictures.push_back({file,
                            image.getWidth(),
                            image.getHeight(),
                            {image.getData(), image.getData() + image.getDataLength()}});
    }
    pictures.push_back(cells(2048, 1536, 96));
    Picture empty{"empty 2048x1536", 2048, 1536, std::vector<std::uint8_t>(2048u * 1536u * 4u, 0)};
    pictures.push_back(empty);

    std::printf("bench_floodfill: %ld repetitions, every area of each picture flooded once\n",
                reps);
#ifndef QUINTARO_HAVE_OPENCV
    std::printf("OpenCV was not found at build time: the comparison is skipped\n");
#endif
    std::printf("%-22s %7s %11s %11s %7s %22s\n", "picture", "areas", "ours", "opencv", "ratio",
                "first touch (median/worst)");
    double oursTotal = 0;
#ifdef QUINTARO_HAVE_OPENCV
    double theirsTotal = 0;
#endif
    for (const Picture& p : pictures) {
        std::vector<int> seeds = seedsOf(p);
        double ours = oursFlood(p, seeds, reps);
        oursTotal += ours;
        Touch touch = p.width >= 2048 ? firstTouch(p, std::max(reps, 5L)) : Touch{0, 0};
#ifdef QUINTARO_HAVE_OPENCV
        double theirs = opencvFlood(p, seeds, reps);
        theirsTotal += theirs;
        std::printf("%-22s %7zu %9.3fms %9.3fms %6.2fx", p.name.c_str(), seeds.size(), ours, theirs,
                    ours / theirs);
#else
        std::printf("%-22s %7zu %9.3fms %11s %7s", p.name.c_str(), seeds.size(), ours, "-", "-");
#endif
        if (touch.worst > 0)
            std::printf(" %10.3fms /%8.3fms\n", touch.median, touch.worst);
        else
            std::printf("\n");
    }
#ifdef QUINTARO_HAVE_OPENCV
    std::printf("%-22s %7s %9.3fms %9.3fms %6.2fx   (goal <= 1.00x)\n", "all", "", oursTotal,
                theirsTotal, oursTotal / theirsTotal);
#else
    std::printf("%-22s %7s %9.3fms\n", "all", "", oursTotal);
#endif
    std::printf("first touch goal: under 10 ms on 2048x1536\n");
    return bench.finish();
}
