// Error reporting for the tools' main functions.
#include "tools/common/ToolMain.h"

#include <exception>
#include <iostream>

namespace tools::common {

int runTool(const char* toolName, const std::function<void()>& work) {
    try {
        work();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << toolName << ": error: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace tools::common
