// White or pink noise through a (moving) filter.
#include "tools/soundmaker/NoiseBurst.h"

#include <cmath>

#include "tools/soundmaker/Mix.h"

namespace tools::soundmaker {
namespace {

// Filter frequency updates this often while sweeping; finer steps are inaudible.
constexpr size_t kSweepStep = 32;

// Paul Kellet's economical pink filter over white noise.
class PinkFilter {
  public:
    float process(float white) {
        b0_ = 0.99765f * b0_ + white * 0.0990460f;
        b1_ = 0.96300f * b1_ + white * 0.2965164f;
        b2_ = 0.57000f * b2_ + white * 1.0526913f;
        return (b0_ + b1_ + b2_ + white * 0.1848f) * 0.25f;
    }

  private:
    float b0_ = 0, b1_ = 0, b2_ = 0;
};

}  // namespace

std::vector<float> NoiseBurst::render(Random& random) const {
    double total = hold + envelope.release();
    std::vector<float> out(samplesFor(total));
    std::optional<Biquad> biquad;
    if (filter) biquad.emplace(filter->kind, filter->frequency, filter->q);
    PinkFilter pinkFilter;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        if (biquad && filterTo > 0 && i % kSweepStep == 0) {
            biquad->setFrequency(filter->frequency *
                                 std::pow(filterTo / filter->frequency, t / total));
        }
        float x = static_cast<float>(random.unit() * 2.0 - 1.0);
        if (pink) x = pinkFilter.process(x);
        if (biquad) x = biquad->process(x);
        out[i] = static_cast<float>(x * envelope.level(t, hold));
    }
    return out;
}

}  // namespace tools::soundmaker
