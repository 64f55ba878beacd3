#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "tests/support/TempFolder.h"

namespace {

// The program opens a GL window; under the sanitizers Mesa's driver fails the leak check on
// exit, so the child runs without it (as the GL test programs do).
std::string program() {
    return std::string(
               "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
           QUINTARO_PROGRAM + "'";
}

// The whole desktop program, headless: it launches through the application object, goes to
// the background and comes back when told to, and leaves its settings in the data folder.
TEST(ProgramTest, HeadlessRunGoesToTheBackgroundAndBack) {
    tests::TempFolder data;
    std::string command = program() + " --headless --size 640x480 --frames 40" +
                          " --background-after 0.25 --data-dir '" + data.path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto settings = nlohmann::json::parse(tests::TempFolder::read(data.file("settings.json")));
    EXPECT_EQ(settings["UDEF_FIRSTRUN"], false);
    EXPECT_EQ(settings["LAST_VERSION_INSTALLED"], "1.0.0");
    // Written by the return to the foreground; launch alone leaves 1.
    EXPECT_EQ(settings["ACTIONS_GAME_LEFT_SESSION"], 2);
}

TEST(ProgramTest, WithoutBackgroundTheSessionCountStaysAtLaunchValue) {
    tests::TempFolder data;
    std::string command =
        program() + " --headless --size 640x480 --frames 5 --data-dir '" + data.path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto settings = nlohmann::json::parse(tests::TempFolder::read(data.file("settings.json")));
    EXPECT_EQ(settings["ACTIONS_GAME_LEFT_SESSION"], 1);
}

struct ProgramRun {
    int status = -1;  // the exit code, or -1 when the program did not exit by itself
    std::string output;
};

ProgramRun runCapturing(const std::string& command) {
    ProgramRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

// A short seeded stretch of random input: no crash, no hang, and the summary says what was
// sent and which pages showed. Under the sanitizers this is the run that finds memory faults
// on the touch paths.
TEST(ProgramTest, MonkeyRunEndsWithItsSummaryAndNoHang) {
    tests::TempFolder data, home;
    const ProgramRun run = runCapturing("HOME='" + home.path() + "' " + program() +
                                        " --headless --size 800x500 --monkey 20 --seed 7" +
                                        " --data-dir '" + data.path() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::size_t summary = run.output.find("monkey: seed 7, 20 s of game time, ");
    ASSERT_NE(summary, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("mainPageLayer", summary), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("hang"), std::string::npos) << run.output;
}

// The frame statistics name every page that was shown, so they tell which page the splash
// led to.
TEST(ProgramTest, PaintOptionLeadsFromTheSplashToThatThemesPaintPage) {
    for (const bool paint : {true, false}) {
        SCOPED_TRACE(paint ? "--paint 2" : "no --paint");
        tests::TempFolder data;
        const ProgramRun run =
            runCapturing(program() + " --headless --size 640x480 --frames 450" + " --stats" +
                         (paint ? " --paint 2" : "") + " --data-dir '" + data.path() + "'");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("stats page=PaintPageLayer") != std::string::npos, paint)
            << run.output;
    }
}

// On a window wider than the one the game first opens headless, the paint page --paint leads
// to still lies on its backdrop from edge to edge: nothing of the window stays black.
TEST(ProgramTest, PaintOptionOnAWideWindowShowsTheBackdropToTheEdges) {
    tests::TempFolder data;
    const std::string shot = data.file("paint.png");
    const ProgramRun run =
        runCapturing(program() + " --headless --size 1600x800 --frames 450" +
                     " --paint 2 --screenshot '" + shot + "' --data-dir '" + data.path() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    engine::render::Image picture;
    ASSERT_TRUE(picture.initWithFile(shot));
    ASSERT_EQ(picture.getWidth(), 1600);
    // Along the top, above the pens' band, between the back button and the right edge.
    for (int x = 300; x < picture.getWidth(); x += 20) {
        const std::uint8_t* p = picture.getData() + 4 * (10 * picture.getWidth() + x);
        EXPECT_GT(p[0] + p[1] + p[2], 60) << "black at " << x << ",10";
    }
}

// Without a display SDL would fall back to a window nobody sees and the game would render
// into it for ever; it stops at once and says what to do. (The timeout only turns the old
// endless run into a failure; it measures nothing.)
TEST(ProgramTest, WithoutADisplayTheGameStopsAndSaysWhatToDo) {
    tests::TempFolder data;
    const ProgramRun run = runCapturing(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 "
        "SDL_AUDIODRIVER=dummy timeout 30 '" +
        std::string(QUINTARO_PROGRAM) + "' --data-dir '" + data.path() + "'");
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.status, 124) << "still running after half a minute";
    EXPECT_NE(run.output.find("no display: run with --headless or under a desktop session"),
              std::string::npos)
        << run.output;
}

// The names of the steps the autoplay says it reached, in order.
std::vector<std::string> reachedSteps(const std::string& output) {
    std::vector<std::string> steps;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first, second, name;
        if (words >> first >> second >> name && first == "autoplay" && second == "step")
            steps.push_back(name);
    }
    return steps;
}

// Two themes played by the game itself on a tiny headless window (quick to draw), in a home of
// its own: the catalogue and, past the gate, the information panel opened and closed, every step
// reached in order with its picture, each theme's drawing saved to the gallery, and the game
// quitting through its own question.
TEST(ProgramTest, AutoplayPlaysTwoThemesToTheEnd) {
    tests::TempFolder home;
    const std::string shots = home.file("shots");
    const ProgramRun run =
        runCapturing("HOME='" + home.path() + "' XDG_CONFIG_HOME='" + home.file("config") + "' " +
                     program() + " --headless --size 160x100 --data-dir '" + home.file("data") +
                     "' --autoplay --autoplay-themes 2,7 --screenshots '" + shots + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> steps = reachedSteps(run.output);
    ASSERT_GE(steps.size(), 4u) << run.output;
    EXPECT_EQ(steps.front(), "0-splash");
    EXPECT_EQ(steps.back(), "0-quit");
    for (const char* step : {"0-main", "0-more-games", "0-more-games-closed", "0-gate", "0-info",
                             "0-info-closed", "0-quit-question"})
        EXPECT_NE(std::find(steps.begin(), steps.end(), step), steps.end()) << step;
    for (const char* theme : {"2", "7"})
        for (const char* step :
             {"puzzle", "puzzle-done", "balloons", "paint", "pens", "brushes", "rubber", "magic-on",
              "magic-off", "clear-question", "cleared", "saved", "back"}) {
            const std::string name = std::string(theme) + "-" + step;
            EXPECT_NE(std::find(steps.begin(), steps.end(), name), steps.end()) << name;
        }
    // Theme 2's steps all come before theme 7's.
    EXPECT_LT(std::find(steps.begin(), steps.end(), "2-back"),
              std::find(steps.begin(), steps.end(), "7-puzzle"));
    for (const std::string& step : steps)
        EXPECT_TRUE(std::filesystem::exists(shots + "/" + step + ".png")) << step;
    const std::string gallery = home.file("Pictures/Quintaro/");
    EXPECT_TRUE(std::filesystem::exists(gallery + "drawing-1.png"));
    EXPECT_TRUE(std::filesystem::exists(gallery + "drawing-2.png"));
    EXPECT_FALSE(std::filesystem::exists(gallery + "drawing-3.png"));
}

// A run cut short by --frames names the step it was waiting for and fails.
TEST(ProgramTest, AutoplayCutShortNamesTheStepNotReached) {
    tests::TempFolder home;
    const ProgramRun run = runCapturing("HOME='" + home.path() + "' " + program() +
                                        " --headless --size 320x200 --frames 60 --data-dir '" +
                                        home.file("data") + "' --autoplay");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(reachedSteps(run.output), std::vector<std::string>{"0-splash"}) << run.output;
    EXPECT_NE(run.output.find("quintaro: autoplay step 0-main not reached"), std::string::npos)
        << run.output;
}

// --stats prints, at exit, one line of key=value fields per page and per built page, the worst
// frame of each page with what it was doing, and where the largest resident set was. Every
// frame of the run is counted once, either as an ordinary frame of its page or as a build.
TEST(ProgramTest, StatsCountEveryFrameOncePerPageAndTheStillMainPageDrawsLess) {
    tests::TempFolder data;
    constexpr long kFrames = 700;  // the splash's 6.6 s, then the main page settles
    const ProgramRun run =
        runCapturing(program() + " --headless --size 640x400 --stats --frames " +
                     std::to_string(kFrames) + " --data-dir '" + data.path() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::map<std::string, std::map<std::string, std::string>> pages, builds, worst;
    std::map<std::string, std::string> peak;
    std::istringstream lines(run.output);
    long counted = 0;
    bool firstFrame = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("stats ")) continue;
        std::istringstream words(line.substr(6));
        std::map<std::string, std::string> fields;
        std::string kind;
        for (std::string word; words >> word;) {
            const auto eq = word.find('=');
            if (eq == std::string::npos) {
                kind = word;
                continue;
            }
            fields[word.substr(0, eq)] = word.substr(eq + 1);
        }
        if (fields.contains("first_frame_ms")) {
            firstFrame = std::stod(fields["first_frame_ms"]) > 0.0;
            continue;
        }
        if (kind == "worst") {
            worst[fields["page"]] = fields;
            continue;
        }
        if (kind == "peak") {
            peak = fields;
            continue;
        }
        const bool build = kind == "build";
        counted += std::stol(build ? fields["builds"] : fields["frames"]);
        (build ? builds : pages)[fields["page"]] = fields;
    }
    EXPECT_EQ(counted, kFrames) << run.output;
    EXPECT_TRUE(firstFrame) << run.output;
    ASSERT_TRUE(pages.contains("KOVAS_Splash")) << run.output;
    ASSERT_TRUE(pages.contains("mainPageLayer")) << run.output;
    EXPECT_TRUE(builds.contains("mainPageLayer")) << run.output;
    auto& main = pages["mainPageLayer"];
    EXPECT_LT(std::stol(main["drawn"]), std::stol(main["frames"])) << run.output;
    for (const char* key : {"update_ms", "prepare_ms", "submit_ms", "work_ms", "draw_calls"})
        EXPECT_EQ(std::count(main[key].begin(), main[key].end(), '/'), 2) << key;
    EXPECT_GT(std::stod(main["peak_rss_mb"]), 0.0);
    EXPECT_GT(std::stod(main["peak_texture_mb"]), 0.0);
    // Every page with frames names its worst one and what it did.
    for (const auto& [name, fields] : pages) {
        ASSERT_TRUE(worst.contains(name)) << name;
        EXPECT_GT(std::stod(worst[name]["ms"]), 0.0) << name;
        EXPECT_FALSE(worst[name]["doing"].empty()) << name;
    }
    ASSERT_FALSE(peak.empty()) << run.output;
    EXPECT_GT(std::stod(peak["rss_mb"]), std::stod(peak["other_mb"]));
    EXPECT_GT(std::stod(peak["heap_mb"]), 0.0);
    EXPECT_TRUE(pages.contains(peak["page"]) || builds.contains(peak["page"])) << peak["page"];
}

}  // namespace
