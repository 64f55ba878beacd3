// The curve formulas.
#include "engine/actions/EaseCurve.h"

#include <cmath>
#include <numbers>

namespace engine::actions {

namespace {

// Bends progress by the formula its kind selects and finds the counterpart curve for a reversed
// action. apply() settles both ends before it picks a formula, and all the bounce shapes are built
// from the single bounce-out curve.
constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;

double bounceOutCurve(double t) {
    // This is 2.75 squared, so the first parabola reaches exactly 1 at t = 1/2.75.
    constexpr double k = 7.5625;
    if (t < 1.0 / 2.75) return k * t * t;
    if (t < 2.0 / 2.75) {
        // Measures t from the middle of the arc. At either edge that is 0.5/2.75 away, and 0.25 +
        // 0.75 = 1, so neighbouring arcs join without a step.
        t -= 1.5 / 2.75;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return k * t * t + 0.984375;
}

double bounceInCurve(double t) {
    return 1.0 - bounceOutCurve(1.0 - t);
}

}  // namespace

double EaseCurve::apply(double t) const {
    // The end checks keep the ends exact where a formula is not: exponential-in would give 2^-10,
    // about 0.001, at t = 0. They also keep negative bases out of pow.
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    const double p = parameter;
    switch (kind) {
        case Kind::In:
            return std::pow(t, p);
        case Kind::Out:
            return std::pow(t, 1.0 / p);
        case Kind::InOut:
            // With p = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; the halves meet at 0.5.
            return t < 0.5 ? 0.5 * std::pow(2.0 * t, p) : 1.0 - 0.5 * std::pow(2.0 - 2.0 * t, p);
        case Kind::SineIn:
            return 1.0 - std::cos(t * kPi / 2.0);
        case Kind::SineOut:
            return std::sin(t * kPi / 2.0);
        case Kind::SineInOut:
            return -0.5 * (std::cos(kPi * t) - 1.0);
        case Kind::ExponentialIn:
            return std::pow(2.0, 10.0 * (t - 1.0));
        case Kind::ExponentialOut:
            return 1.0 - std::pow(2.0, -10.0 * t);
        case Kind::ElasticIn:
            return -std::pow(2.0, 10.0 * (t - 1.0)) * std::sin((t - 1.0 - p / 4.0) * 2.0 * kPi / p);
        case Kind::ElasticOut:
            return std::pow(2.0, -10.0 * t) * std::sin((t - p / 4.0) * 2.0 * kPi / p) + 1.0;
        case Kind::BackIn:
            // Negative while t is below about 0.63: t = 0.5 gives about -0.088, so the action
            // first backs away from its goal.
            return t * t * ((kBack + 1.0) * t - kBack);
        case Kind::BackOut: {
            double u = t - 1.0;
            return u * u * ((kBack + 1.0) * u + kBack) + 1.0;
        }
        case Kind::BounceIn:
            return bounceInCurve(t);
        case Kind::BounceOut:
            return bounceOutCurve(t);
        case Kind::BounceInOut:
            return t < 0.5 ? 0.5 * bounceInCurve(2.0 * t)
                           : 0.5 * bounceOutCurve(2.0 * t - 1.0) + 0.5;
    }
    return t;
}

EaseCurve EaseCurve::opposite() const {
    switch (kind) {
        case Kind::In:
            return {Kind::Out, parameter};
        case Kind::Out:
            return {Kind::In, parameter};
        case Kind::SineIn:
            return {Kind::SineOut, parameter};
        case Kind::SineOut:
            return {Kind::SineIn, parameter};
        case Kind::ExponentialIn:
            return {Kind::ExponentialOut, parameter};
        case Kind::ExponentialOut:
            return {Kind::ExponentialIn, parameter};
        case Kind::ElasticIn:
            return {Kind::ElasticOut, parameter};
        case Kind::ElasticOut:
            return {Kind::ElasticIn, parameter};
        case Kind::BackIn:
            return {Kind::BackOut, parameter};
        case Kind::BackOut:
            return {Kind::BackIn, parameter};
        case Kind::BounceIn:
            return {Kind::BounceOut, parameter};
        case Kind::BounceOut:
            return {Kind::BounceIn, parameter};
        // The in-out kinds land here. They are symmetric about the midpoint, so 1 - f(1 - t)
        // equals f(t) and the curve is its own opposite.
        default:
            return *this;
    }
}

}  // namespace engine::actions
