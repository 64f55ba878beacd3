#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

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

// Only the paint page keeps a drawing when the game goes to the background, so the file shows
// which page the splash led to.
TEST(ProgramTest, PaintOptionLeadsFromTheSplashToThatThemesPaintPage) {
    for (const bool paint : {true, false}) {
        SCOPED_TRACE(paint ? "--paint 2" : "no --paint");
        tests::TempFolder data;
        const std::string command = program() + " --headless --size 640x480 --frames 450" +
                                    " --background-after 7" + (paint ? " --paint 2" : "") +
                                    " --data-dir '" + data.path() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(std::filesystem::exists(data.file("DrawingTexture.png")), paint);
    }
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

}  // namespace
