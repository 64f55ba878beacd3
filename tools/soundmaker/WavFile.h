// Reads the 16-bit PCM WAV files espeak-ng writes, as mono float samples.
#pragma once

#include <string>
#include <vector>

namespace tools::soundmaker {

struct WavFile {
    int sampleRate = 0;
    std::vector<float> samples;  // channels averaged to mono

    // Throws std::runtime_error when the file is missing or not 16-bit PCM.
    static WavFile load(const std::string& path);
};

}  // namespace tools::soundmaker
