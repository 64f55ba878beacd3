// A small seeded generator (splitmix64) so noise, claps and their timing come out the same on
// every machine and every build: the assets are reproducible byte for byte.
#pragma once

#include <cstdint>

namespace tools::soundmaker {

class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double between(double low, double high) { return low + (high - low) * unit(); }

  private:
    uint64_t state_;
};

}  // namespace tools::soundmaker
