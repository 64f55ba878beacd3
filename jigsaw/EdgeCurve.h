// One cut between two neighbouring pieces: a classic tab (knob on a narrow neck) built from
// smooth cubic curves, with a randomised position, size and wobble, flattened to a polyline.
#pragma once

#include <vector>

namespace jigsaw {

struct Point {
    double x = 0, y = 0;
};
using Polyline = std::vector<Point>;

class SeededRandom;

class EdgeCurve {
  public:
    // From `from` to `to`; the tab pokes out to the left or right of that direction at random.
    // `size` sets the knob's proportions (the smaller side of a piece), so knobs keep their
    // shape on oblong pieces.
    static Polyline tabbed(Point from, Point to, double size, SeededRandom& random);
    static Polyline straight(Point from, Point to) { return {from, to}; }
};

}  // namespace jigsaw
