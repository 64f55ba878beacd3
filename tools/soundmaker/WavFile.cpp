// RIFF chunk walk: fmt for the layout, data for the samples; other chunks are skipped.
#include "tools/soundmaker/WavFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tools::soundmaker {
namespace {

// Loads a whole WAV file into memory and walks its chunks, using the little-endian readers for
// each number. The format chunk must come before the data, since its channel count decides how
// sample bytes group into frames. Each frame is then averaged into one float.
uint32_t le32(const unsigned char* p) {
    // The top byte is widened to unsigned before the shift, since 0x80 or more shifted by 24 would
    // not fit an int.
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

WavFile WavFile::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // A file that cannot be opened yields no bytes and fails here too.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        throw std::runtime_error("speech output is not a WAV file");
    }
    WavFile wav;
    int channels = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        // A streamed WAV may carry a placeholder size; the data then runs to the end of file.
        size_t size = std::min<size_t>(le32(chunk + 4), bytes.size() - pos - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (le16(chunk + 8) != 1 || le16(chunk + 22) != 16) {
                throw std::runtime_error("speech output is not 16-bit PCM");
            }
            channels = le16(chunk + 10);
            wav.sampleRate = static_cast<int>(le32(chunk + 12));
        } else if (std::memcmp(chunk, "data", 4) == 0 && channels > 0) {
            // Whole division drops an incomplete last frame: 10 bytes of stereo make 2 frames.
            size_t frames = size / (2 * channels);
            wav.samples.resize(frames);
            for (size_t f = 0; f < frames; ++f) {
                int sum = 0;
                for (int c = 0; c < channels; ++c) {
                    sum += static_cast<int16_t>(le16(chunk + 8 + 2 * (f * channels + c)));
                }
                // Stereo values 16384 and 0 give 16384 / 65536 = 0.25.
                wav.samples[f] = static_cast<float>(sum) / (32768.0f * channels);
            }
        }
        // Chunks are padded to even length, so a size of 5 advances 8 + 5 + 1 = 14 bytes.
        pos += 8 + size + (size & 1);
    }
    if (wav.sampleRate <= 0) throw std::runtime_error("speech output has no format chunk");
    return wav;
}

}  // namespace tools::soundmaker
