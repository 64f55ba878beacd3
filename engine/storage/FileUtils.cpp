// Search-path resolution and the writable folder, on std::filesystem.
#include "engine/storage/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include <pwd.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine::storage {

namespace {

constexpr std::string_view kTag = "files";

// Lets the other functions join folder and file name by plain concatenation. "/data" becomes
// "/data/", "/data/" stays as it is, and an empty string becomes "/".
std::string withTrailingSlash(std::string_view folder) {
    std::string path(folder);
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// The error-code overload makes an unreadable or missing path count as "no" instead of throwing.
// Folders are refused, and links are followed.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string defaultWritablePath() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // With XDG_DATA_HOME set to "/data" this yields a folder directly under "/data/"; otherwise
    // the usual ".local/share" below the home folder is used.
    if (dataHome && dataHome[0] == '/') return withTrailingSlash(dataHome) + "quintaro/";
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        // Without a usable HOME the user database is asked, and the root folder is the last
        // resort.
        const passwd* user = getpwuid(getuid());
        home = user && user->pw_dir ? user->pw_dir : "/";
    }
    return withTrailingSlash(home) + ".local/share/quintaro/";
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

// The order matters: the asset folder is searched before the share folder.
FileUtils::FileUtils()
    : searchPaths_{withTrailingSlash(QUINTARO_ASSET_DIR), withTrailingSlash(QUINTARO_SHARE_DIR)} {}

// Returns a copy made under the lock, so the caller can walk it while another thread changes the
// list.
std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& folders) {
    std::lock_guard lock(mutex_);
    searchPaths_.clear();
    for (const auto& folder : folders)
        searchPaths_.push_back(withTrailingSlash(folder));
}

// The new folder is searched first, so its files hide files of the same name in the folders after
// it.
void FileUtils::prependSearchPath(std::string_view folder) {
    std::lock_guard lock(mutex_);
    searchPaths_.insert(searchPaths_.begin(), withTrailingSlash(folder));
}

// An absolute name is checked as it stands and skips the search paths. A relative one yields the
// first folder holding a regular file of that name, and an empty result means not found.
std::string FileUtils::fullPathForFilename(std::string_view filename) const {
    if (filename.empty()) return {};
    std::string name(filename);
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    std::lock_guard lock(mutex_);
    for (const auto& folder : searchPaths_) {
        std::string candidate = folder + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(std::string_view filename) const {
    return !fullPathForFilename(filename).empty();
}

// A file that is not found gives nullopt without a log line, while open and read errors are
// logged. An empty file gives an empty string, not nullopt. The path lock is already released when
// reading starts.
std::optional<std::string> FileUtils::readFile(std::string_view filename) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return std::nullopt;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        core::logWarning(core::LogCode::FileReadFailed, kTag,
                         "cannot open " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::string contents;
    char buffer[64 * 1024];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        contents.append(buffer, got);
    }
    // fread returns 0 both at the end and on an error, so only this check tells them apart. What
    // was read before an error is discarded.
    if (std::ferror(file.get())) {
        core::logWarning(core::LogCode::FileReadFailed, kTag, "cannot read " + path);
        return std::nullopt;
    }
    return contents;
}

// Creates the folder on each call if needed. The path is returned even when that fails, so a
// caller learns of the trouble only when its own write fails.
std::string FileUtils::getWritablePath() {
    std::lock_guard lock(mutex_);
    std::string path =
        writablePathOverride_.empty() ? defaultWritablePath() : writablePathOverride_;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) {
        core::logError(core::LogCode::FileWriteFailed, kTag,
                       "cannot create the writable folder " + path + ": " + ec.message());
    }
    return path;
}

void FileUtils::setWritablePath(std::string_view folder) {
    std::lock_guard lock(mutex_);
    // Empty is tested first because withTrailingSlash() would turn it into "/". An empty override
    // brings back the default folder.
    writablePathOverride_ = folder.empty() ? std::string() : withTrailingSlash(folder);
}

}  // namespace engine::storage
