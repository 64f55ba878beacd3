// Where the game's files are: asset names resolved along the search path (the built asset
// folder, then the installed share folder), whole-file reads, and the writable folder that
// holds the files a user keeps. Thread-safe: image decoders on worker threads resolve names too.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::storage {

class FileUtils {
  public:
    static FileUtils& getInstance();

    // Folders searched in order; each is stored with a trailing "/".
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

    // The folder for files a user keeps, ending in "/", created if missing whenever asked for:
    // $XDG_DATA_HOME/quintaro/, or ~/.local/share/quintaro/ when that is unset.
    std::string getWritablePath();
    // --data-dir and tests choose the folder instead; an empty folder goes back to the default.
    void setWritablePath(std::string_view folder);

  private:
    FileUtils();

    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    std::string writablePathOverride_;
};

}  // namespace engine::storage
