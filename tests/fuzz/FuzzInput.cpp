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
        // In memory where the system has such a folder: the settings store waits for the disk
        // on every write, which would hold the targets that save to a few runs a second.
        std::error_code ignored;
        const auto base = std::filesystem::is_directory("/dev/shm", ignored)
                              ? std::filesystem::path("/dev/shm")
                              : std::filesystem::temp_directory_path();
        const auto folder = base / ("quintaro-fuzz-" + std::to_string(::getpid()));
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
