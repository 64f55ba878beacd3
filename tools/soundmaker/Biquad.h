// A second-order filter (low-pass, high-pass or band-pass) whose frequency may move while it
// runs, for whooshes and filter sweeps. Coefficients follow the usual audio-cookbook formulas.
#pragma once

#include <string>

namespace tools::soundmaker {

enum class FilterKind { LowPass, HighPass, BandPass };

class Biquad {
  public:
    Biquad(FilterKind kind, double frequency, double q);

    void setFrequency(double frequency);
    float process(float x);

  private:
    FilterKind kind_;
    double q_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A filter setting from a recipe, "lowpass:2000", "highpass:300" or "bandpass:1200:2".
struct FilterSetting {
    FilterKind kind = FilterKind::LowPass;
    double frequency = 0;
    double q = 0.707;

    // Throws std::invalid_argument with a readable reason.
    static FilterSetting parse(const std::string& text);
};

}  // namespace tools::soundmaker
