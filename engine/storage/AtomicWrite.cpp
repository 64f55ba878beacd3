// POSIX implementation: write(2) loop, fsync of the file, rename(2), fsync of the folder so
// the rename itself survives a power cut. Raw descriptors rather than stdio, so a full disk
// shows up as the failing write instead of hiding in a buffer until fclose.
#include "engine/storage/AtomicWrite.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine::storage {

namespace {

constexpr std::string_view kTag = "files";

// Serialises writers inside the process, since they share the ".tmp" name of a target.
std::mutex g_writeMutex;

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a chain of links ends at, so that the rename replaces that file rather than the
// link; the temporary file then sits in the target's folder, on the target's file system.
std::string followLinks(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path at = path;
    // Past this many hops the chain is a loop; the write then fails on the path as given.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) return at.string();
        const fs::path target = fs::read_symlink(at, ec);
        if (ec) return at.string();
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return path;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool fail(const std::string& path, const char* step, int error) {
    core::logError(core::LogCode::FileWriteFailed, kTag,
                   "cannot write " + path + " (" + step + "): " + std::strerror(error));
    return false;
}

}  // namespace

bool atomicWrite(const std::string& asked, std::string_view contents) {
    std::lock_guard lock(g_writeMutex);
    const std::string path = followLinks(asked);
    const std::string temp = path + ".tmp";

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return fail(path, "create", errno);

    const char* step = nullptr;
    if (!writeAll(fd, contents)) {
        step = "write";
    } else if (::fsync(fd) != 0) {
        step = "fsync";
    }
    int error = errno;
    // close can report a late write error (network file systems), so it is checked too.
    if (::close(fd) != 0 && !step) {
        step = "close";
        error = errno;
    }
    if (!step && ::rename(temp.c_str(), path.c_str()) != 0) {
        step = "rename";
        error = errno;
    }
    if (step) {
        ::unlink(temp.c_str());
        return fail(path, step, error);
    }

    // The new contents are in place now; a folder that cannot be synced only weakens the
    // guarantee against a power cut, so it is reported without failing the write.
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) {
        core::logWarning(core::LogCode::FileWriteFailed, kTag,
                         "cannot sync the folder of " + path + ": " + std::strerror(errno));
    }
    if (dir >= 0) ::close(dir);
    return true;
}

}  // namespace engine::storage
