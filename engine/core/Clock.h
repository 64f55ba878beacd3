// Where frame time comes from. Nothing else in the game reads the wall clock: the app runs on
// the real clock, tests on the manual one, which moves only when told to.
#pragma once

#include <chrono>

namespace engine::core {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed point.
    virtual double now() const = 0;
};

class RealClock final : public Clock {
  public:
    double now() const override;

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class ManualClock final : public Clock {
  public:
    double now() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }

  private:
    double now_ = 0.0;
};

}  // namespace engine::core
