// Random numbers that depend on the seed alone: the same seed cuts the same pieces on every
// machine and compiler (the standard library's distributions are not portable, the engine is).
#pragma once

#include <cstdint>
#include <random>

namespace jigsaw {

class SeededRandom {
  public:
    explicit SeededRandom(uint32_t seed) : engine_(seed) {}

    // Uniform in [low, high).
    double between(double low, double high);
    bool coin();

  private:
    std::mt19937 engine_;
};

}  // namespace jigsaw
