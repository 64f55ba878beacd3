// Search-path resolution and the writable folder on std::filesystem; reads through SDL's
// streams.
#include "engine/storage/FileUtils.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <pwd.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine::storage {

namespace {

// Names are resolved first, then opened, then read, and the public reads all go through
// fullPathForFilename. One mutex guards the search paths, the stream opener and the writable-path
// override. Name lookups and reads copy what they need under it and do the file work unlocked,
// whereas getWritablePath holds it while creating the folder. The mutex is not recursive, so code
// holding it must not call another method that locks.
constexpr std::string_view kTag = "files";

constexpr std::size_t kReadChunk = 64 * 1024;

// An empty folder becomes "/", the file system root, which is why callers handle an empty name
// first where it means something else.
std::string withTrailingSlash(std::string_view folder) {
    std::string path(folder);
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// A search folder keeps an empty name: the package's root, where names stay relative.
std::string searchFolder(std::string_view folder) {
    return folder.empty() ? std::string() : withTrailingSlash(folder);
}

// The error_code overload turns a missing or inaccessible path into false instead of an exception.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string defaultWritablePath() {
#ifdef __ANDROID__
    // The app's own internal folder; no other app and no user sees it.
    if (char* pref = SDL_GetPrefPath("velmora", "quintaro")) {
        std::string path = withTrailingSlash(pref);
        SDL_free(pref);
        return path;
    }
#endif
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return withTrailingSlash(dataHome) + "quintaro/";
    // An unset or empty HOME falls back to the user's passwd entry, and then to "/". With HOME as
    // "/home/u" the result is "/home/u/.local/share/quintaro/".
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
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

FileUtils::FileUtils()
#ifdef __ANDROID__
    : searchPaths_{std::string()}
#else
    : searchPaths_{withTrailingSlash(QUINTARO_ASSET_DIR), withTrailingSlash(QUINTARO_SHARE_DIR)}
#endif
{
}

// Returns a copy, so a caller can walk the list while another thread changes it.
std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& folders) {
    std::lock_guard lock(mutex_);
    searchPaths_.clear();
    for (const auto& folder : folders)
        searchPaths_.push_back(searchFolder(folder));
}

void FileUtils::prependSearchPath(std::string_view folder) {
    std::lock_guard lock(mutex_);
    searchPaths_.insert(searchPaths_.begin(), searchFolder(folder));
}

std::string FileUtils::fullPathForFilename(std::string_view filename) const {
    if (filename.empty()) return {};
    std::string name(filename);
    // An absolute name skips the search folders and is checked on the file system alone, without
    // the stream opener.
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    // The loop runs on a copy with the mutex free, because exists may call open, which takes the
    // mutex itself.
    for (const auto& folder : getSearchPaths()) {
        std::string candidate = folder + name;
        if (exists(candidate)) return candidate;
    }
    return {};
}

bool FileUtils::exists(const std::string& path) const {
    if (isRegularFile(path)) return true;
#ifdef __ANDROID__
    // Files inside the package are only seen by opening them.
    if (!path.empty() && path.front() != '/') {
        if (SDL_RWops* stream = open(path)) {
            SDL_RWclose(stream);
            return true;
        }
    }
#endif
    return false;
}

SDL_RWops* FileUtils::open(const std::string& path) const {
    StreamOpener opener;
    {
        // The opener is copied under the lock but called after its release, so a slow open does
        // not block other threads and an opener may itself call FileUtils.
        std::lock_guard lock(mutex_);
        opener = opener_;
    }
    return opener ? opener(path) : SDL_RWFromFile(path.c_str(), "rb");
}

SDL_RWops* FileUtils::openStream(std::string_view filename) const {
    std::string path = fullPathForFilename(filename);
    return path.empty() ? nullptr : open(path);
}

void FileUtils::setStreamOpener(StreamOpener opener) {
    std::lock_guard lock(mutex_);
    opener_ = std::move(opener);
}

bool FileUtils::isFileExist(std::string_view filename) const {
    return !fullPathForFilename(filename).empty();
}

std::optional<std::string> FileUtils::readFile(std::string_view filename) const {
    FileRead read = readWhole(filename);
    if (read.fault != FileRead::Fault::None) return std::nullopt;
    // The explicit move is needed because a member of a local is not moved implicitly on return.
    return std::move(read.bytes);
}

FileRead FileUtils::readWhole(std::string_view filename, std::size_t maxBytes) const {
    FileRead result;
    const std::string path = fullPathForFilename(filename);
    // The result still carries its default fault, Missing, so an unresolved name is reported
    // without a log line.
    if (path.empty()) return result;
    // The deleter closes the stream on every return path below.
    std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> stream(open(path), &SDL_RWclose);
    if (!stream) {
        result.fault = FileRead::Fault::Unreadable;
        core::logWarning(core::LogCode::FileReadFailed, kTag,
                         "cannot open " + path + ": " + SDL_GetError());
        return result;
    }
    // The reported size is only a hint: the bytes decide where the file ends.
    const Sint64 reported = SDL_RWsize(stream.get());
    // A zero or negative size reserves nothing. The cap of 64 MiB, or maxBytes if smaller, keeps a
    // wrong size from causing a huge allocation; longer files still grow through append.
    if (reported > 0)
        result.bytes.reserve(std::min<std::size_t>(static_cast<std::size_t>(reported),
                                                   std::min(maxBytes, std::size_t{64} << 20)));
    char buffer[kReadChunk];
    for (;;) {
        // A read of 0 is the end, or a failure when SDL says why.
        SDL_ClearError();
        // Clearing the error just before the read matters, since text left by an earlier SDL call
        // would make a normal end of file look like a failure.
        const std::size_t got = SDL_RWread(stream.get(), buffer, 1, sizeof buffer);
        if (got == 0) {
            if (*SDL_GetError()) {
                result.fault = FileRead::Fault::Unreadable;
                result.bytes.clear();
                core::logWarning(core::LogCode::FileReadFailed, kTag,
                                 "cannot read " + path + ": " + SDL_GetError());
                return result;
            }
            break;
        }
        // Subtracting avoids the overflow that adding could cause, and cannot wrap because the
        // bytes held never exceed maxBytes. With a limit of 100 and 60 held, a chunk of 40 is
        // accepted and one of 41 is refused.
        if (got > maxBytes - result.bytes.size()) {
            result.fault = FileRead::Fault::TooLarge;
            result.bytes.clear();
            result.bytes.shrink_to_fit();
            core::logWarning(
                core::LogCode::FileReadFailed, kTag,
                "refused " + path + ": more than " + std::to_string(maxBytes) + " bytes");
            return result;
        }
        result.bytes.append(buffer, got);
    }
    // Set only once the end is reached, so a partial read never passes as a whole file. An empty
    // file arrives here with empty bytes.
    result.fault = FileRead::Fault::None;
    return result;
}

std::string FileUtils::getWritablePath() {
    std::lock_guard lock(mutex_);
    std::string path =
        writablePathOverride_.empty() ? defaultWritablePath() : writablePathOverride_;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // A failure is logged but the path is still returned, so callers learn of it when their own
    // write fails.
    if (ec) {
        core::logError(core::LogCode::FileWriteFailed, kTag,
                       "cannot create the writable folder " + path + ": " + ec.message());
    }
    return path;
}

// Only stores the choice; the folder is created by the next getWritablePath call.
void FileUtils::setWritablePath(std::string_view folder) {
    std::lock_guard lock(mutex_);
    writablePathOverride_ = folder.empty() ? std::string() : withTrailingSlash(folder);
}

}  // namespace engine::storage
