#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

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

}  // namespace
