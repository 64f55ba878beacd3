// Temporary name from the process id, so parallel build steps never share one.
#include "tools/soundmaker/AtomicFile.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace tools::soundmaker {

// Fills a sibling file, forces it to disk and renames it over path, so the target is replaced only
// once all the bytes are stored.
void AtomicFile::write(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::string temporary = path + ".tmp" + std::to_string(getpid());
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write " + temporary);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Each call stands before the && so that it runs even after an earlier failure; fclose has to
    // release the handle either way.
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    std::error_code error;
    if (ok) std::filesystem::rename(temporary, path, error);
    if (!ok || error) {
        std::filesystem::remove(temporary, error);
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace tools::soundmaker
