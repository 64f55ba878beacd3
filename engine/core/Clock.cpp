/*
 * Reports the seconds since the RealClock object was constructed, read from a monotonic clock.
 */
#include "engine/core/Clock.h"

namespace engine::core {

double RealClock::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace engine::core
