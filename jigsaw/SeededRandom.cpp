// The mapping from raw engine output to numbers, written out so it never changes underneath us.
#include "jigsaw/SeededRandom.h"

namespace jigsaw {

double SeededRandom::between(double low, double high) {
    // 24 high bits give an exactly representable fraction in [0, 1).
    double unit = static_cast<double>(engine_() >> 8) / 16777216.0;
    return low + (high - low) * unit;
}

bool SeededRandom::coin() {
    return (engine_() >> 31) != 0;
}

}  // namespace jigsaw
