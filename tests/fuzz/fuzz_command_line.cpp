// The desktop program's options; the input is split into arguments at each zero byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/CommandLine.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"quintaro"};
    std::string current;
    for (char c : fuzz::asText(data, size)) {
        if (c == '\0') {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    args.push_back(current);
    desktop::parseCommandLine(args);
    return 0;
}
