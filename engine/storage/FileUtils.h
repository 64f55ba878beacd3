// Where the game's files are: asset names resolved along the search path (the built asset
// folder, then the installed share folder; on Android the app's package), whole-file reads
// through SDL's streams, and the writable folder that holds the files a user keeps.
// Thread-safe: image decoders on worker threads resolve names and read files too.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_RWops;

namespace engine::storage {

// The outcome of a whole-file read.
struct FileRead {
    enum class Fault { None, Missing, Unreadable, TooLarge };
    Fault fault = Fault::Missing;
    std::string bytes;  // the whole file when fault is None
};

class FileUtils {
  public:
    static FileUtils& getInstance();

    // Every read of a file opens an SDL stream through this: SDL_RWFromFile by default, which
    // on Android reads a relative name from inside the app's package. Tests serve files from
    // streams of their own. Null when the file cannot be opened.
    using StreamOpener = std::function<SDL_RWops*(const std::string& path)>;

    // Folders searched in order; each is stored with a trailing "/". An empty folder is the
    // package's own root on Android (names stay relative and SDL finds them in the package).
    std::vector<std::string> getSearchPaths() const;
    void setSearchPaths(const std::vector<std::string>& folders);
    // Tests put a folder of their own files in front of the game's assets.
    void prependSearchPath(std::string_view folder);

    // The full path of the first search-path folder holding `filename`; absolute names pass
    // through when the file exists. Empty when the file is nowhere.
    std::string fullPathForFilename(std::string_view filename) const;
    bool isFileExist(std::string_view filename) const;
    // The whole file, or nullopt when it is missing or unreadable. An empty file is an empty
    // string, not a missing one: some callers count an empty asset as present.
    std::optional<std::string> readFile(std::string_view filename) const;
    // The whole file, never more than maxBytes: read to its real end whatever size it reports
    // (files under /proc report 0). Unreadable and TooLarge are logged (FileReadFailed); a
    // missing file is not, since callers ask for optional files too.
    FileRead readWhole(std::string_view filename,
                       std::size_t maxBytes = std::numeric_limits<std::size_t>::max()) const;
    // The resolved file as an open stream the caller closes, or null (not logged) when it is
    // missing or cannot be opened.
    SDL_RWops* openStream(std::string_view filename) const;
    // An empty opener brings SDL_RWFromFile back.
    void setStreamOpener(StreamOpener opener);

    // The folder for files a user keeps, ending in "/", created if missing whenever asked for:
    // $XDG_DATA_HOME/quintaro/, or ~/.local/share/quintaro/ when that is unset; on Android the
    // app's own folder that SDL_GetPrefPath names.
    std::string getWritablePath();
    // --data-dir and tests choose the folder instead; an empty folder goes back to the default.
    void setWritablePath(std::string_view folder);

  private:
    FileUtils();
    bool exists(const std::string& path) const;
    SDL_RWops* open(const std::string& path) const;

    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    StreamOpener opener_;
    std::string writablePathOverride_;
};

}  // namespace engine::storage
