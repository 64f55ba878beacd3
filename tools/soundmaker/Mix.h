// The buffer every event of a recipe is mixed into: 44.1 kHz float, mono or stereo. A looping
// mix has a fixed length and wraps what rings past its end round to its start, so the loop's
// seam carries the same sound as any other instant.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace tools::soundmaker {

inline constexpr int kSampleRate = 44100;

class Mix {
  public:
    Mix(bool stereo, std::optional<size_t> fixedLength, bool loop);

    // Adds a mono signal starting `at` seconds in; pan -1 (left) .. 1 (right), equal power.
    void add(double at, std::span<const float> signal, double gain, double pan);

    bool stereo() const { return stereo_; }
    bool loop() const { return loop_; }
    size_t length() const { return left_.size(); }
    std::vector<float>& left() { return left_; }
    std::vector<float>& right() { return stereo_ ? right_ : left_; }
    const std::vector<float>& left() const { return left_; }
    const std::vector<float>& right() const { return stereo_ ? right_ : left_; }

  private:
    bool stereo_;
    bool fixed_;
    bool loop_;
    std::vector<float> left_;
    std::vector<float> right_;
};

// Seconds to the nearest sample.
size_t samplesFor(double seconds);

}  // namespace tools::soundmaker
