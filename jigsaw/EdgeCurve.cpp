// The knob is drawn in the edge's own frame (u along the cut, v across it) as six cubic
// segments: shoulder, neck widening into the head, the two halves of the head's crown, and the
// mirrored neck and shoulder. Tangents are continuous where the head meets the neck and at the
// crown, so the outline reads as one smooth curve.
#include "jigsaw/EdgeCurve.h"

#include <array>
#include <cmath>

#include "jigsaw/SeededRandom.h"

namespace jigsaw {
namespace {

// Enough points per cubic that no facet shows at the sizes the game draws pieces.
constexpr int kStepsPerCubic = 24;

using Cubic = std::array<Point, 4>;

Point bezier(const Cubic& c, double t) {
    double s = 1.0 - t;
    double a = s * s * s, b = 3 * s * s * t, d = 3 * s * t * t, e = t * t * t;
    return {a * c[0].x + b * c[1].x + d * c[2].x + e * c[3].x,
            a * c[0].y + b * c[1].y + d * c[2].y + e * c[3].y};
}

}  // namespace

Polyline EdgeCurve::tabbed(Point from, Point to, double size, SeededRandom& random) {
    double dx = to.x - from.x, dy = to.y - from.y;
    double length = std::hypot(dx, dy);
    double side = random.coin() ? 1.0 : -1.0;
    double centre = length * random.between(0.44, 0.56);
    double neck = size * random.between(0.07, 0.085);
    double head = size * random.between(0.12, 0.145);
    double depth = size * random.between(0.23, 0.27);
    double lean = size * random.between(-0.02, 0.02);
    double wobbleIn = size * random.between(-0.03, 0.03);
    double wobbleOut = size * random.between(-0.03, 0.03);

    double left = centre - neck, right = centre + neck;
    double apex = centre + lean;
    const std::array<Cubic, 6> frame = {{
        {{{0, 0}, {left * 0.5, wobbleIn}, {left - 0.4 * neck, -0.1 * depth}, {left, 0}}},
        {{{left, 0},
          {centre - 0.1 * neck, 0.25 * depth},
          {apex - head, 0.32 * depth},
          {apex - head, 0.62 * depth}}},
        {{{apex - head, 0.62 * depth},
          {apex - head, 0.92 * depth},
          {apex - 0.55 * head, depth},
          {apex, depth}}},
        {{{apex, depth},
          {apex + 0.55 * head, depth},
          {apex + head, 0.92 * depth},
          {apex + head, 0.62 * depth}}},
        {{{apex + head, 0.62 * depth},
          {apex + head, 0.32 * depth},
          {centre + 0.1 * neck, 0.25 * depth},
          {right, 0}}},
        {{{right, 0},
          {right + 0.4 * neck, -0.1 * depth},
          {right + (length - right) * 0.5, wobbleOut},
          {length, 0}}},
    }};

    // Unit vectors of the edge frame in picture space.
    double ux = dx / length, uy = dy / length;
    double vx = -uy * side, vy = ux * side;
    Polyline line;
    line.reserve(frame.size() * kStepsPerCubic + 1);
    line.push_back(from);
    for (const Cubic& cubic : frame) {
        for (int step = 1; step <= kStepsPerCubic; ++step) {
            Point p = bezier(cubic, static_cast<double>(step) / kStepsPerCubic);
            line.push_back({from.x + p.x * ux + p.y * vx, from.y + p.x * uy + p.y * vy});
        }
    }
    // The end must be the grid corner itself, bit for bit, so neighbouring cuts meet exactly.
    line.back() = to;
    return line;
}

}  // namespace jigsaw
