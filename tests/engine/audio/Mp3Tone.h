// Writes short MP3 files of a sine tone for the audio tests and the audio benchmark: a WAV file
// written here, encoded by the lame command. Header-only so the benchmark can use it without the
// test harness.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace engine::audio::testing {

// A mono 16-bit 44.1 kHz tone at half of full scale. False when lame is missing or fails.
inline bool writeToneMp3(const std::filesystem::path& mp3, double seconds, double hz = 440.0) {
    constexpr std::uint32_t kRate = 44100;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double phase = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / kRate;
        samples[i] = static_cast<std::int16_t>(16000.0 * std::sin(phase));
    }
    const auto bytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    const std::filesystem::path wav = std::filesystem::path(mp3).replace_extension(".wav");
    {
        std::ofstream out(wav, std::ios::binary | std::ios::trunc);
        auto put = [&out](auto value) {  // WAV fields are little-endian, like this machine
            out.write(reinterpret_cast<const char*>(&value), sizeof(value));
        };
        out.write("RIFF", 4);
        put(std::uint32_t{36 + bytes});
        out.write("WAVEfmt ", 8);
        put(std::uint32_t{16});
        put(std::uint16_t{1});  // PCM
        put(std::uint16_t{1});  // mono
        put(kRate);
        put(std::uint32_t{kRate * 2});
        put(std::uint16_t{2});
        put(std::uint16_t{16});
        out.write("data", 4);
        put(bytes);
        out.write(reinterpret_cast<const char*>(samples.data()), bytes);
        if (!out) return false;
    }
    const std::string command = "lame --quiet '" + wav.string() + "' '" + mp3.string() + "'";
    const bool encoded = std::system(command.c_str()) == 0;
    std::error_code error;
    std::filesystem::remove(wav, error);
    return encoded && std::filesystem::file_size(mp3, error) > 0 && !error;
}

}  // namespace engine::audio::testing
