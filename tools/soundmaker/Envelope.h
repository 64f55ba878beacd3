// Attack-decay-sustain-release loudness shape of a note. The note is held for `hold` seconds,
// then releases; attack and release follow smooth curves with a floor on their length, so no
// note starts or stops with a click.
#pragma once

#include <vector>

namespace tools::soundmaker {

class Envelope {
  public:
    Envelope(double attack, double decay, double sustain, double release);
    // From a recipe's env=a,d,s,r list.
    explicit Envelope(const std::vector<double>& adsr);

    double level(double t, double hold) const;
    double release() const { return release_; }

  private:
    double held(double t) const;

    double attack_;
    double decay_;
    double sustain_;
    double release_;
};

}  // namespace tools::soundmaker
