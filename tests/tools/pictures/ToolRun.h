// Helpers for the picture tool tests: a scratch folder per test, running a tool the way the
// build does, and reading or writing RGBA pictures with SDL_image.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tests::tools::pictures {

class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    void write(const std::string& name, const std::string& text) const;

  private:
    std::filesystem::path path_;
};

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

RunResult run(const std::string& program, const std::vector<std::string>& args);

// Straight RGBA bytes, rows top to bottom, as stored in the file.
struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    const std::uint8_t* at(int x, int y) const {
        return &bytes[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)) *
                      4];
    }
};

// Fails the current test (and returns an empty picture) when the file does not decode.
Rgba load(const std::string& path);
void savePng(const Rgba& picture, const std::string& path);

}  // namespace tests::tools::pictures
