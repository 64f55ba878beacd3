// The whole game as a player's device would run it: the desktop program plays every theme by
// itself (--autoplay) headless at 1280x800 in a home folder of its own, and this program relays
// its figures per step (frames, game time, wall time, resident and peak resident memory) and its
// per-page frame statistics (--stats: our own CPU work per frame, draw calls, memory, page build
// times), and adds the whole run's wall time, frame rate and the program's peak resident memory.
// Takes --frames N (the most frames the run may take), --themes LIST (for example 1,5; all nine by
// default), --size WxH, --screenshots DIR and --program PATH (another build of the game, for
// figures side by side); fails when the autoplay does, never on the figures.
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

struct Arguments {
    std::string frames, themes, size = "1280x800", screenshots, program = QUINTARO_PROGRAM;
};

bool parse(int argc, char** argv, Arguments& out) {
    for (int i = 1; i < argc; ++i) {
        std::string* value = nullptr;
        if (!std::strcmp(argv[i], "--frames")) value = &out.frames;
        if (!std::strcmp(argv[i], "--themes")) value = &out.themes;
        if (!std::strcmp(argv[i], "--size")) value = &out.size;
        if (!std::strcmp(argv[i], "--screenshots")) value = &out.screenshots;
        if (!std::strcmp(argv[i], "--program")) value = &out.program;
        if (!value || i + 1 >= argc) return false;
        *value = argv[++i];
    }
    return true;
}

// Single quotes around `text` for the shell.
std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!parse(argc, argv, args)) {
        std::fprintf(stderr,
                     "usage: bench_game [--frames N] [--themes LIST] [--size WxH] "
                     "[--screenshots DIR] [--program PATH]\n");
        return 2;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "bench-game-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::perror("bench_game: temporary folder");
        return 1;
    }
    // The program's own leak check would count the GL driver's; the figures are what matter.
    std::string command =
        "HOME=" + shellQuoted(folder) + " XDG_CONFIG_HOME=" + shellQuoted(folder + "/config") +
        " ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen "
        "SDL_AUDIODRIVER=dummy " +
        shellQuoted(args.program) + " --headless --size " + shellQuoted(args.size) +
        " --data-dir " + shellQuoted(folder + "/data") + " --autoplay --stats";
    if (!args.themes.empty()) command += " --autoplay-themes " + shellQuoted(args.themes);
    if (!args.frames.empty()) command += " --frames " + shellQuoted(args.frames);
    if (!args.screenshots.empty()) command += " --screenshots " + shellQuoted(args.screenshots);

    const auto start = std::chrono::steady_clock::now();
    FILE* run = popen(command.c_str(), "r");
    if (!run) {
        std::perror("bench_game: starting the game");
        return 1;
    }
    long frames = 0;
    char line[512];
    while (std::fgets(line, sizeof line, run)) {
        std::fputs(line, stdout);
        long total = 0;
        if (std::sscanf(line, "autoplay total steps %*d of %*d frames %ld", &total) == 1)
            frames = total;
    }
    const int status = pclose(run);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    std::printf("bench_game: size %s wall_s %.1f frames %ld frames_per_s %.1f peak_rss_mb %.1f\n",
                args.size.c_str(), wall.count(), frames,
                wall.count() > 0 ? static_cast<double>(frames) / wall.count() : 0.0,
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_game: the autoplay did not reach every step\n");
        return 1;
    }
    return 0;
}
