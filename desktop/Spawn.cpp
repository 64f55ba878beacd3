// posix_spawnp with an argument vector and every descriptor above standard error closed in the
// child; the output of runAndRead comes through a pipe. Children started detached are kept in
// a list and reaped without blocking.
#include "desktop/Spawn.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string_view>

extern char** environ;

namespace desktop {

namespace {

std::mutex childrenMutex;
std::vector<pid_t> children;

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

// The game's files, sockets and GL driver descriptors are not the child's business; a
// browser that kept them would keep them open after the game closed them.
class Actions {
  public:
    Actions() { posix_spawn_file_actions_init(&actions_); }
    ~Actions() { posix_spawn_file_actions_destroy(&actions_); }
    Actions(const Actions&) = delete;
    Actions& operator=(const Actions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }
    // Last, after any redirection onto standard output.
    void closeTheRest() { posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1); }

  private:
    posix_spawn_file_actions_t actions_;
};

int spawn(pid_t& pid, const std::vector<std::string>& argv, Actions& actions) {
    actions.closeTheRest();
    auto args = argumentVector(argv);
    return posix_spawnp(&pid, args[0], actions.get(), nullptr, args.data(), environ);
}

// Whether the program is found as posix_spawnp would look for it: at its path when it names
// one, else in the folders of PATH (the C library's default when PATH is unset).
bool onPath(const std::string& program) {
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/bin:/usr/bin";
    for (;;) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        const std::string file =
            (folder.empty() ? std::string(".") : std::string(folder)) + "/" + program;
        if (access(file.c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        folders.remove_prefix(colon + 1);
    }
}

}  // namespace

SpawnResult spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return {false, EINVAL};
    // posix_spawnp may tell a program it could not start only by the child's exit status 127
    // (POSIX allows it, and under qemu-user, which runs the C library's vfork as a fork, it
    // always does); for a detached child that comes too late to tell the player, so a program
    // that is not there is found missing before anything starts.
    if (!onPath(argv[0])) return {false, ENOENT};
    Actions actions;
    pid_t pid = 0;
    if (int error = spawn(pid, argv, actions); error != 0) return {false, error};
    std::lock_guard lock(childrenMutex);
    children.push_back(pid);
    return {true, 0};
}

void reapSpawned() {
    std::lock_guard lock(childrenMutex);
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        return done == pid || (done < 0 && errno != EINTR);
    });
}

void waitForSpawned() {
    std::vector<pid_t> all;
    {
        std::lock_guard lock(childrenMutex);
        all.swap(children);
    }
    for (pid_t pid : all)
        waitFor(pid);
}

std::optional<std::string> runAndRead(const std::vector<std::string>& argv) {
    if (argv.empty()) return std::nullopt;
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    Actions actions;
    posix_spawn_file_actions_adddup2(actions.get(), fds[1], STDOUT_FILENO);
    pid_t pid = 0;
    int started = spawn(pid, argv, actions);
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
