// A 4000 x 3000 photo of the child's own made into a puzzle and a colouring page for a
// 1280 x 800 window, stage by stage: reading and decoding the JPEG, fitting it to the window,
// cutting the jigsaw, finding the outline, drawing the backdrop and writing the theme's pictures;
// then the whole making as the game runs it on its worker thread. One round per 30 frames of
// --frames (at least one). Fails on any logged warning or error, never on a figure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/BenchRun.h"
#include "engine/render/ImageCodec.h"
#include "game/personal/PersonalBackdrop.h"
#include "game/personal/PersonalPicture.h"
#include "game/personal/PictureFit.h"
#include "tests/game/personal/FixturePictures.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

}  // namespace

int main(int argc, char** argv) {
    auto frames = bench::BenchRun::frames(argc, argv, "bench_personal_picture", 30);
    if (!frames) return 2;
    bench::BenchRun run("bench_personal_picture");
    const engine::core::Size window{1280.f, 800.f};
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quintaro-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string photo = (folder / "photo.jpg").string();
    personal_test::photoLike(4000, 3000).saveToFile(photo, engine::render::Image::Format::Jpeg);

    const long rounds = std::max(1L, *frames / 30);
    double read = 0, fit = 0, cut = 0, outline = 0, outlineCpu = 0, backdrop = 0, write = 0,
           whole = 0;
    for (long round = 0; round < rounds; ++round) {
        auto t = Clock::now();
        std::ifstream in(photo, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        engine::render::codec::decode(bytes.data(), bytes.size(), rgba, w, h);
        engine::render::Image decoded;
        decoded.initWithRawData(std::move(rgba), w, h);
        read += ms(t);
        t = Clock::now();
        game::PersonalPicture made;
        made.picture = game::PictureFit::fitInside(decoded, 1280, 800);
        fit += ms(t);
        t = Clock::now();
        made.jigsaw = game::PictureJigsaw::cut(
            made.picture,
            jigsaw::GridChoice::closestToSquare(made.picture.getWidth(), made.picture.getHeight(),
                                                game::PersonalPicture::kFewestPieces,
                                                game::PersonalPicture::kMostPieces),
            7);
        cut += ms(t);
        t = Clock::now();
        const double cpu = bench::threadCpuMs();
        made.outline = game::PersonalOutline::make(made.picture);
        outline += ms(t);
        outlineCpu += bench::threadCpuMs() - cpu;
        t = Clock::now();
        made.backdrop = game::PersonalBackdrop::draw(made.picture, 640, 400);
        backdrop += ms(t);
        t = Clock::now();
        made.writeTo(folder.string() + "/theme/");
        write += ms(t);
        t = Clock::now();
        game::PersonalPicture::make(photo, window, 7);
        whole += ms(t);
    }
    const double n = static_cast<double>(rounds);
    std::printf("personal picture 4000x3000 JPEG for a 1280x800 window, %ld round(s):\n", rounds);
    std::printf(
        "  read and decode %.0f ms, fit %.0f ms, cut %.0f ms, outline %.0f ms, backdrop %.0f ms, "
        "write %.0f ms\n",
        read / n, fit / n, cut / n, outline / n, backdrop / n, write / n);
    std::printf(
        "  outline %.0f ms of the thread's CPU time (a busy machine adds to the time above)\n",
        outlineCpu / n);
    std::printf("  whole making %.0f ms on the worker thread (the frame loop goes on meanwhile)\n",
                whole / n);
    std::filesystem::remove_all(folder);
    return run.finish();
}
