// The two K-weighting filters are designed for the mix rate from their analogue prototypes
// (shelf at 1682 Hz, +4 dB; high-pass at 38 Hz) through the bilinear transform.
#include "tools/soundmaker/Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundmaker/Mix.h"

namespace tools::soundmaker {
namespace {

// Measures the loudness of a whole signal as one figure, or none for empty or near-silent input.
// Each channel runs through its own pair of filter sections, since a section carries the history
// of its samples. The squared results are averaged over overlapping blocks, and two gating passes
// decide which blocks count.
struct Section {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double process(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

Section headShelf() {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / kSampleRate);
    const double vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    // The values fill b0, b1, b2, a1 and a2 in declaration order; the history fields keep their
    // zero defaults.
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Section earHighPass() {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / kSampleRate);
    const double a0 = 1 + k / q + k * k;
    // The first three coefficients sum to zero, so a constant offset dies away.
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

double lufs(double meanSquare) {
    return -0.691 + 10 * std::log10(meanSquare);
}

}  // namespace

std::optional<double> integratedLoudness(const std::vector<const std::vector<float>*>& channels) {
    if (channels.empty() || channels.front()->empty()) return std::nullopt;
    // The first channel sets the length, so the others must be at least as long.
    const size_t length = channels.front()->size();
    std::vector<std::vector<double>> weighted;
    for (const std::vector<float>* channel : channels) {
        Section shelf = headShelf(), highPass = earHighPass();
        std::vector<double> squares(length);
        for (size_t i = 0; i < length; ++i) {
            const double v = highPass.process(shelf.process((*channel)[i]));
            squares[i] = v * v;
        }
        weighted.push_back(std::move(squares));
    }
    // Blocks last 0.4 seconds and start a quarter block apart; a shorter signal becomes a single
    // block of its full length.
    const size_t block = std::min<size_t>(length, kSampleRate * 4 / 10);
    const size_t hop = std::max<size_t>(1, block / 4);
    std::vector<double> blocks;
    for (size_t start = 0; start + block <= length; start += hop) {
        double energy = 0;
        for (const std::vector<double>& squares : weighted)
            for (size_t i = start; i < start + block; ++i)
                energy += squares[i];
        blocks.push_back(energy / static_cast<double>(block));
    }
    // Averages energies, not decibels; the e > 0 test keeps silent blocks away from the logarithm.
    auto gatedMean = [&](double floor) {
        double sum = 0;
        int count = 0;
        for (double e : blocks)
            if (e > 0 && lufs(e) > floor) sum += e, ++count;
        return count == 0 ? 0.0 : sum / count;
    };
    const double loud = gatedMean(-70);
    if (loud <= 0) return std::nullopt;
    // The second floor lies 10 below the first mean: a mean of -20 drops blocks at -30 or lower.
    // The loudest block is never below the mean, so at least one remains.
    const double kept = gatedMean(lufs(loud) - 10);
    return lufs(kept);
}

}  // namespace tools::soundmaker
