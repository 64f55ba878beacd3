// The fuzz targets' shared helpers: a logger that drops everything and a scratch folder that
// is removed when the run ends.
#include "tests/fuzz/FuzzInput.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace fuzz {

namespace {

struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("quintaro-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        path = folder.string() + "/";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const bool kLogSilenced = [] {
    engine::core::setLogSink([](const engine::core::LogRecord&) {});
    return true;
}();

}  // namespace

const std::string& scratchFolder() {
    static const ScratchFolder folder;
    return folder.path;
}

std::string writeScratchFile(const std::string& name, std::string_view bytes) {
    const std::string path = scratchFolder() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace fuzz
