// Additive synthesis of the tables, built lazily and kept for the run.
#include "tools/soundmaker/Wavetable.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tools::soundmaker {
namespace {

constexpr int kTableSize = 2048;
// Harmonics stop well below Nyquist: the game's sounds are meant to be gentle.
constexpr double kCutoff = 14000.0;
constexpr int kMaxHarmonics = 256;

// Amplitude of harmonic n (1-based) of each shape, normalised later.
double harmonic(Wave wave, int n) {
    switch (wave) {
        case Wave::Sine:
            return n == 1 ? 1.0 : 0.0;
        case Wave::Triangle:
            return n % 2 == 0 ? 0.0 : ((n / 2) % 2 == 0 ? 1.0 : -1.0) / (double(n) * n);
        case Wave::Square:
            return n % 2 == 0 ? 0.0 : 1.0 / n;
        case Wave::Saw:
            return 1.0 / n;
        case Wave::Organ:
            // A mellow drawbar mix: fundamental, octave, twelfth and a little of the next two.
            return n == 1 ? 1.0 : n == 2 ? 0.5 : n == 3 ? 0.3 : n == 4 ? 0.12 : n == 6 ? 0.06 : 0.0;
    }
    return 0.0;
}

}  // namespace

Wave Wavetable::parse(const std::string& name) {
    if (name == "sine") return Wave::Sine;
    if (name == "triangle") return Wave::Triangle;
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "organ") return Wave::Organ;
    throw std::invalid_argument("wave='" + name + "' is not sine, triangle, square, saw or organ");
}

std::map<std::pair<Wave, int>, std::vector<float>>& Wavetable::cache() {
    static std::map<std::pair<Wave, int>, std::vector<float>> tables;
    return tables;
}

const std::vector<float>& Wavetable::table(Wave wave, int harmonics) {
    auto& tables = cache();
    auto it = tables.find({wave, harmonics});
    if (it != tables.end()) return it->second;
    std::vector<double> sum(kTableSize, 0.0);
    for (int n = 1; n <= harmonics; ++n) {
        double amplitude = harmonic(wave, n);
        if (amplitude == 0.0) continue;
        for (int i = 0; i < kTableSize; ++i) {
            sum[i] += amplitude * std::sin(2.0 * std::numbers::pi * n * i / kTableSize);
        }
    }
    double peak = 0;
    for (double v : sum)
        peak = std::max(peak, std::abs(v));
    std::vector<float> values(kTableSize + 1);
    for (int i = 0; i < kTableSize; ++i)
        values[i] = static_cast<float>(sum[i] / peak);
    values[kTableSize] = values[0];
    return tables.emplace(std::make_pair(wave, harmonics), std::move(values)).first->second;
}

float Wavetable::sample(Wave wave, double phase, double frequency) {
    double position = (phase - std::floor(phase)) * kTableSize;
    int index = static_cast<int>(position);
    float fraction = static_cast<float>(position - index);
    auto read = [&](int harmonics) {
        const std::vector<float>& values = table(wave, harmonics);
        return values[index] + (values[index + 1] - values[index]) * fraction;
    };
    if (wave == Wave::Sine) return read(1);
    // Tables exist at powers of two harmonics. Blend the largest that fits under the cut-off
    // with the next smaller one by how far the note is from needing the next larger, so a
    // sweeping note's upper harmonics fade in and out instead of switching.
    double room = std::clamp(kCutoff / frequency, 1.0, double(kMaxHarmonics));
    int harmonics = 1;
    while (harmonics * 2 <= room)
        harmonics *= 2;
    float richer = static_cast<float>(std::log2(room) - std::log2(harmonics));
    float current = read(harmonics);
    return harmonics == 1 ? current : read(harmonics / 2) * (1 - richer) + current * richer;
}

}  // namespace tools::soundmaker
