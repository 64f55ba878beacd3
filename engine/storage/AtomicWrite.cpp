// POSIX implementation: write(2) loop, fsync of the file, rename(2) (or link(2) for a new
// file), fsync of the folder so the new name itself survives a power cut. Raw descriptors
// rather than stdio, so a full disk shows up as the failing write instead of hiding in a
// buffer until fclose.
#include "engine/storage/AtomicWrite.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine::storage {

namespace {

constexpr std::string_view kTag = "files";
constexpr std::string_view kTemporaryMark = ".writing-";
constexpr std::string_view kTemporaryEnding = ".tmp";
// A name planted at each of this many fresh names in a row is an attack, not bad luck.
constexpr int kNameTries = 16;

std::atomic<unsigned> g_nextNumber{0};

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

// The process that made `name` when it has the form of a temporary file of ours
// ("<target>.writing-<process>-<number>.tmp"), else 0.
pid_t writerOf(std::string_view name) {
    if (!name.ends_with(kTemporaryEnding)) return 0;
    name.remove_suffix(kTemporaryEnding.size());
    const auto mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos) return 0;
    name.remove_prefix(mark + kTemporaryMark.size());
    const auto dash = name.find('-');
    auto allDigits = [](std::string_view digits) {
        return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos) return 0;
    const std::string_view process = name.substr(0, dash);
    if (!allDigits(process) || !allDigits(name.substr(dash + 1))) return 0;
    pid_t pid = 0;
    std::from_chars(process.data(), process.data() + process.size(), pid);
    return pid;
}

// Removes what earlier writes into `target`'s folder left when their process was killed: our
// temporaries whose process is gone, and the one fixed name ("<target>.tmp") that earlier
// versions of the game used. A running process's temporaries, ours or another game's, stay.
void removeLeftovers(const std::string& target) {
    namespace fs = std::filesystem;
    const std::string legacy = fs::path(target).filename().string() + ".tmp";
    std::error_code ec;
    for (fs::directory_iterator it(folderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t writer = writerOf(name);
        const bool gone =
            writer > 0 && writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH;
        // remove() takes away a link itself, never what it points at.
        std::error_code ignored;
        if (gone || name == legacy) fs::remove(it->path(), ignored);
    }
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

// A new file beside `path` holding `contents`, on the disk; its name, or nothing (logged, and
// no file left) when it cannot be made.
std::optional<std::string> writeTemporary(const std::string& path, std::string_view contents) {
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < kNameTries && fd < 0; ++attempt) {
        temp = path + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
               std::to_string(g_nextNumber++) + std::string(kTemporaryEnding);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        fail(path, "create", errno);
        return std::nullopt;
    }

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
    if (step) {
        ::unlink(temp.c_str());
        fail(path, step, error);
        return std::nullopt;
    }
    return temp;
}

// The new name is in place already; a folder that cannot be synced only weakens the guarantee
// against a power cut, so it is reported without failing the write.
void syncFolderOf(const std::string& path) {
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) {
        core::logWarning(core::LogCode::FileWriteFailed, kTag,
                         "cannot sync the folder of " + path + ": " + std::strerror(errno));
    }
    if (dir >= 0) ::close(dir);
}

// A path that cannot even be looked at (its folder is a file) is not taken: the write then
// fails, and says why.
bool somethingAt(const std::string& path) {
    struct stat entry {};
    return ::lstat(path.c_str(), &entry) == 0;
}

}  // namespace

bool atomicWrite(const std::string& asked, std::string_view contents) {
    const std::string path = followLinks(asked);
    removeLeftovers(path);
    const auto temp = writeTemporary(path, contents);
    if (!temp) return false;
    if (::rename(temp->c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp->c_str());
        return fail(path, "rename", error);
    }
    syncFolderOf(path);
    return true;
}

NewFile writeNewFile(const std::string& path, std::string_view contents) {
    if (somethingAt(path)) return NewFile::Taken;
    removeLeftovers(path);
    const auto temp = writeTemporary(path, contents);
    if (!temp) return NewFile::Failed;
    // link(2), unlike rename(2), refuses a name that is taken, a dangling link included, in
    // the same step that claims it.
    const int linked = ::link(temp->c_str(), path.c_str());
    const int error = errno;
    ::unlink(temp->c_str());
    if (linked != 0) {
        if (error == EEXIST) return NewFile::Taken;
        fail(path, "link", error);
        return NewFile::Failed;
    }
    syncFolderOf(path);
    return NewFile::Written;
}

}  // namespace engine::storage
