// Runs soundmaker on recipes written into a private temporary folder and decodes what it
// made with SDL_mixer (44.1 kHz, stereo float, dummy audio driver), as the game would.
#pragma once

#include "tests/support/TempFolder.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tests::tools::sounds {

struct DecodedSound {
    std::vector<float> left;
    std::vector<float> right;

    size_t frames() const { return left.size(); }
    float peak() const;
    // Root mean square of both channels over [begin, end) frames.
    float rms(size_t begin, size_t end) const;
};

struct SoundmakerRun {
    int exitCode = -1;
    std::string errors;  // what the tool printed
    std::filesystem::path mp3;
};

class SoundmakerHarness {
  public:
    // Writes `recipe` to <name>.sound and runs soundmaker on it, making <name>.mp3.
    SoundmakerRun make(const std::string& name, const std::string& recipe) const;

    // Empty sound (and a test failure) when SDL_mixer cannot load the file.
    static DecodedSound decode(const std::filesystem::path& mp3);

  private:
    ::tests::TempFolder folder_;
};

}  // namespace tests::tools::sounds
