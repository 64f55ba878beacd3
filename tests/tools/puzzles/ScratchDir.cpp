// mkdtemp under the system's temporary folder, so parallel test runs never share files.
#include "tests/tools/puzzles/ScratchDir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace tools::puzzles::testing {

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "puzzles-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder");
    }
    root_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string ScratchDir::path(const std::string& name) const {
    return name.empty() ? root_ : root_ + "/" + name;
}

}  // namespace tools::puzzles::testing
