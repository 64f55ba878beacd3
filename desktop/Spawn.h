// Starting helper programs (the browser opener, the user-folder lookup) straight from an
// argument list, never through a shell, so no part of an argument is ever read as a command.
// Children get standard input, output and error only: no other descriptor of the game.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct SpawnResult {
    bool started = false;
    int error = 0;  // errno when not started (ENOENT: no such program on PATH)
};

// Starts the program found on PATH and returns at once. The child is remembered and reaped
// by reapSpawned(), which the frame loop calls: no thread waits for it.
SpawnResult spawnDetached(const std::vector<std::string>& argv);
// Collects the children that have ended, without waiting for the others.
void reapSpawned();
// Waits until every child started so far has ended (tests, which read what a child wrote).
void waitForSpawned();

// Runs the program to its end and returns what it wrote to standard output, or nullopt when it
// could not be started or did not exit with status 0.
std::optional<std::string> runAndRead(const std::vector<std::string>& argv);

}  // namespace desktop
