// The shared shape of every tool's main(): run the work, turn any exception into one clear
// "tool: error: ..." line on stderr and a non-zero exit, so the build stops at the right step.
#pragma once

#include <functional>

namespace tools::common {

int runTool(const char* toolName, const std::function<void()>& work);

}  // namespace tools::common
