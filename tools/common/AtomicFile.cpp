// Temporary file, flush, rename: the one way the tools write their outputs.
#include "tools/common/AtomicFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace tools::common {

namespace {

std::runtime_error writeError(const std::string& path, const char* step) {
    return std::runtime_error("cannot write " + path + " (" + step + ": " + std::strerror(errno) +
                              ")");
}

}  // namespace

void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    // The pid keeps two builds of the same output (say, two build trees) from sharing a
    // temporary file.
    const std::string temp = path + ".tmp" + std::to_string(getpid());
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (file == nullptr) {
        throw writeError(temp, "open");
    }
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    const int writeErrno = errno;
    if (std::fclose(file) != 0 || !written) {
        if (!written) {
            errno = writeErrno;
        }
        std::remove(temp.c_str());
        throw writeError(temp, "write");
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        throw writeError(path, "rename");
    }
}

void writeFileAtomically(const std::string& path, const std::string& text) {
    writeFileAtomically(path,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace tools::common
