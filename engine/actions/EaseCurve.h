// The easing curves: how an eased action's progress t (0..1) is bent before it reaches the
// action. Every curve passes through (0, 0) and (1, 1); back and elastic curves overshoot in
// between.
//   in(r)  t^r                     out(r)  t^(1/r)
//   inOut(r)  t < 1/2: (2t)^r / 2, else 1 - (2 - 2t)^r / 2   (rate 1 keeps a constant speed)
//   sineIn 1 - cos(pi t / 2)       sineOut sin(pi t / 2)      sineInOut -(cos(pi t) - 1) / 2
//   exponentialIn 2^(10 (t - 1))   exponentialOut 1 - 2^(-10 t)
//   elasticIn(p)  -2^(10 (t - 1)) sin((t - 1 - p/4) 2 pi / p)
//   elasticOut(p) 2^(-10 t) sin((t - p/4) 2 pi / p) + 1
//   backIn t^2 (2.70158 t - 1.70158)   backOut 1 + (t - 1)^2 (2.70158 (t - 1) + 1.70158)
//   bounceOut four falling parabolas of 7.5625 t^2; bounceIn 1 - bounceOut(1 - t);
//   bounceInOut bounceIn on the first half, bounceOut on the second, each squeezed to half.
#pragma once

namespace engine::actions {

struct EaseCurve {
    enum class Kind {
        In,
        Out,
        InOut,
        SineIn,
        SineOut,
        SineInOut,
        ExponentialIn,
        ExponentialOut,
        ElasticIn,
        ElasticOut,
        BackIn,
        BackOut,
        BounceIn,
        BounceOut,
        BounceInOut,
    };

    Kind kind = Kind::InOut;
    // The rate of in/out/inOut, the period of the elastic curves; unused by the others.
    float parameter = 1.f;

    static constexpr EaseCurve in(float rate) { return {Kind::In, rate}; }
    static constexpr EaseCurve out(float rate) { return {Kind::Out, rate}; }
    static constexpr EaseCurve inOut(float rate) { return {Kind::InOut, rate}; }
    static constexpr EaseCurve sineIn() { return {Kind::SineIn}; }
    static constexpr EaseCurve sineOut() { return {Kind::SineOut}; }
    static constexpr EaseCurve sineInOut() { return {Kind::SineInOut}; }
    static constexpr EaseCurve exponentialIn() { return {Kind::ExponentialIn}; }
    static constexpr EaseCurve exponentialOut() { return {Kind::ExponentialOut}; }
    static constexpr EaseCurve elasticIn(float period = 0.3f) { return {Kind::ElasticIn, period}; }
    static constexpr EaseCurve elasticOut(float period = 0.3f) {
        return {Kind::ElasticOut, period};
    }
    static constexpr EaseCurve backIn() { return {Kind::BackIn}; }
    static constexpr EaseCurve backOut() { return {Kind::BackOut}; }
    static constexpr EaseCurve bounceIn() { return {Kind::BounceIn}; }
    static constexpr EaseCurve bounceOut() { return {Kind::BounceOut}; }
    static constexpr EaseCurve bounceInOut() { return {Kind::BounceInOut}; }

    // The bent progress; t at or beyond the ends gives exactly 0 or 1.
    double apply(double t) const;
    // The curve for the reversed action: in and out swap, with the same parameter; in-out
    // curves keep their shape.
    EaseCurve opposite() const;

    constexpr bool operator==(const EaseCurve&) const = default;
};

}  // namespace engine::actions
