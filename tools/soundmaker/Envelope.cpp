// ADSR with raised-cosine attack and release.
#include "tools/soundmaker/Envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::soundmaker {
namespace {

// Computes a note's loudness at time t from its four stages. The constructor brings the settings
// into range, held gives the curve while the note sounds, and level adds the release.
constexpr double kMinAttack = 0.002;
constexpr double kMinRelease = 0.005;

double smooth(double x) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0));
}

}  // namespace

Envelope::Envelope(double attack, double decay, double sustain, double release)
    : attack_(std::max(attack, kMinAttack)),
      decay_(std::max(decay, 0.0)),
      sustain_(std::clamp(sustain, 0.0, 1.0)),
      release_(std::max(release, kMinRelease)) {}

// The list must hold at least four values; its size is not checked here.
Envelope::Envelope(const std::vector<double>& adsr)
    : Envelope(adsr[0], adsr[1], adsr[2], adsr[3]) {}

double Envelope::held(double t) const {
    if (t < attack_) return smooth(t / attack_);
    t -= attack_;
    if (t < decay_) {
        // Exponential-looking fall that still lands exactly on the sustain level.
        double x = t / decay_;
        double fall = (std::exp(-4.0 * x) - std::exp(-4.0)) / (1.0 - std::exp(-4.0));
        return sustain_ + (1.0 - sustain_) * fall;
    }
    return sustain_;
}

double Envelope::level(double t, double hold) const {
    if (t < 0) return 0;
    if (t < hold) return held(t);
    double x = (t - hold) / release_;
    if (x >= 1) return 0;
    // The release starts from the level reached at hold, so a note cut short does not jump: attack
    // 0.1 with hold 0.05 fades from 0.5.
    return held(hold) * (1.0 - smooth(x));
}

}  // namespace tools::soundmaker
