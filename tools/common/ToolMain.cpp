// Error reporting for the tools' main functions.
#include "tools/common/ToolMain.h"

#include <exception>
#include <iostream>

// The sanitizer build runs every tool during the build with leak checking on. Text rendering
// leaves fontconfig, pango and glib caches (type registries, font sets) alive at exit on
// purpose, and they cannot be freed, so leaks allocated inside those libraries are not ours to
// report. Leak checkers look this hook up by name; ordinary builds never call it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpango\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libharfbuzz.so\n"
           "leak:librsvg-2.so\n";
}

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
