// Starting helper programs (the browser opener, the user-folder lookup) straight from an
// argument list, never through a shell, so no part of an argument is ever read as a command.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

// Starts the program found on PATH and returns at once; false when it could not be started.
// The child is reaped by a thread of its own; waitForSpawned() joins those threads.
bool spawnDetached(const std::vector<std::string>& argv);
void waitForSpawned();

// Runs the program to its end and returns what it wrote to standard output, or nullopt when it
// could not be started or did not exit with status 0.
std::optional<std::string> runAndRead(const std::vector<std::string>& argv);

}  // namespace desktop
