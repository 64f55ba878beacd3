// Through the shell with every argument single-quoted, so paths with spaces pass unchanged.
#include "tests/support/ToolRun.h"

#include <sys/wait.h>

#include <cstdio>

namespace tests {

namespace {

// Builds one shell command line, runs it through popen, and drains the output before pclose hands
// over the status. Quoting closes the string, adds an escaped quote and reopens it, because a
// single quote cannot stand inside single quotes.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

ToolRun ToolRun::run(const std::string& program, const std::vector<std::string>& args) {
    std::string command = quoted(program);
    for (const std::string& arg : args)
        command += " " + quoted(arg);
    command += " 2>&1";
    ToolRun result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    int status = pclose(pipe);
    // A shell ended by a signal has no exit code, so -1 stands for it.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace tests
