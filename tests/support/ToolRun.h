// Runs one of the asset tools as the build would, and keeps what it printed and how it ended.
#pragma once

#include <string>
#include <vector>

namespace tests {

struct ToolRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together

    static ToolRun run(const std::string& program, const std::vector<std::string>& args);
};

}  // namespace tests
