// posix_spawnp with an argument vector; the output of runAndRead comes through a pipe.
#include "desktop/Spawn.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <thread>

extern char** environ;

namespace desktop {

namespace {

std::mutex reapersMutex;
std::vector<std::thread> reapers;

std::vector<char*> argumentVector(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    for (const auto& a : argv)
        out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

bool spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    auto args = argumentVector(argv);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    std::lock_guard lock(reapersMutex);
    reapers.emplace_back([pid] { waitFor(pid); });
    return true;
}

void waitForSpawned() {
    std::vector<std::thread> done;
    {
        std::lock_guard lock(reapersMutex);
        done.swap(reapers);
    }
    for (auto& t : done)
        t.join();
}

std::optional<std::string> runAndRead(const std::vector<std::string>& argv) {
    if (argv.empty()) return std::nullopt;
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    auto args = argumentVector(argv);
    pid_t pid = 0;
    int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    if (started == 0) {
        char buffer[512];
        ssize_t n;
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (started != 0) return std::nullopt;
    int status = waitFor(pid);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

}  // namespace desktop
