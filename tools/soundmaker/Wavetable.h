// Band-limited single-cycle waveforms. Each shape is kept at several harmonic counts; a note
// reads the richest table whose top harmonic stays below the cut-off, so nothing aliases and
// bright shapes stay soft.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tools::soundmaker {

enum class Wave { Sine, Triangle, Square, Saw, Organ };

class Wavetable {
  public:
    // Throws std::invalid_argument listing the known names.
    static Wave parse(const std::string& name);

    // One sample at `phase` (in cycles, any value) of a note at `frequency` Hz.
    static float sample(Wave wave, double phase, double frequency);

  private:
    static const std::vector<float>& table(Wave wave, int harmonics);
    static std::map<std::pair<Wave, int>, std::vector<float>>& cache();
};

}  // namespace tools::soundmaker
