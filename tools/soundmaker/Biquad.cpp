// Filter coefficients and the direct-form-I step.
#include "tools/soundmaker/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "tools/soundmaker/Mix.h"

namespace tools::soundmaker {

// Computes normalised second-order filter coefficients and runs samples through them one at a
// time, and parses the recipe text that chooses such a filter. setFrequency replaces only the
// coefficients and leaves the stored samples alone, so a sweep can call it between process calls
// without restarting the filter.
Biquad::Biquad(FilterKind kind, double frequency, double q) : kind_(kind), q_(q) {
    setFrequency(frequency);
}

void Biquad::setFrequency(double frequency) {
    // The limits keep w above 0 and at most 0.9 pi, so its sine, and with a positive q alpha too,
    // stays positive.
    double f = std::clamp(frequency, 10.0, 0.45 * kSampleRate);
    double w = 2.0 * std::numbers::pi * f / kSampleRate;
    double alpha = std::sin(w) / (2.0 * q_);
    double c = std::cos(w);
    double a0 = 1.0 + alpha;
    switch (kind_) {
        case FilterKind::LowPass:
            b0_ = (1.0 - c) / 2.0;
            b1_ = 1.0 - c;
            b2_ = b0_;
            break;
        case FilterKind::HighPass:
            b0_ = (1.0 + c) / 2.0;
            b1_ = -(1.0 + c);
            b2_ = b0_;
            break;
        case FilterKind::BandPass:
            // Unity gain at the centre, whatever the width.
            b0_ = alpha;
            b1_ = 0.0;
            b2_ = -alpha;
            break;
    }
    // Dividing by a0 here spares process a division for each sample.
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
    a1_ = -2.0 * c / a0;
    a2_ = (1.0 - alpha) / a0;
}

float Biquad::process(float x) {
    // The feedback terms use the stored double results; rounding to float touches only the
    // returned value.
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

// For bandpass:1200:2 the rest is 1200:2, which gives frequency 1200 and q 2; without a second
// colon q keeps its default.
FilterSetting FilterSetting::parse(const std::string& text) {
    FilterSetting setting;
    size_t colon = text.find(':');
    std::string kind = text.substr(0, colon);
    if (kind == "lowpass") {
        setting.kind = FilterKind::LowPass;
    } else if (kind == "highpass") {
        setting.kind = FilterKind::HighPass;
    } else if (kind == "bandpass") {
        setting.kind = FilterKind::BandPass;
        setting.q = 1.0;
    } else {
        throw std::invalid_argument("filter='" + text +
                                    "' is not lowpass:F, highpass:F or bandpass:F[:Q]");
    }
    if (colon == std::string::npos)
        throw std::invalid_argument("filter='" + text + "' needs a frequency");
    std::string rest = text.substr(colon + 1);
    size_t second = rest.find(':');
    try {
        size_t used = 0;
        setting.frequency = std::stod(rest.substr(0, second), &used);
        // The frequency must be consumed whole, so 2000x is refused. The blank exception is caught
        // just below and replaced by the readable one.
        if (used != rest.substr(0, second).size()) throw std::invalid_argument("");
        if (second != std::string::npos) setting.q = std::stod(rest.substr(second + 1));
    } catch (const std::exception&) {
        throw std::invalid_argument("filter='" + text + "' has a bad number");
    }
    if (setting.frequency < 20 || setting.frequency > 20000 || setting.q < 0.1 || setting.q > 30) {
        throw std::invalid_argument("filter='" + text + "' is outside 20..20000 Hz or Q 0.1..30");
    }
    return setting;
}

}  // namespace tools::soundmaker
