/*
 * Turns linear progress into eased progress with one closed formula per curve and no stored state.
 * Evaluate settles NaN and both ends first, so the helpers see only values strictly between 0 and
 * 1 and need not be exact at the ends. Many Out and InOut curves are In curves mirrored or joined
 * at the middle.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;             // overshoot of the Back eases, about 10 %
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot for each half
constexpr float kElasticPhase = 2 * kPi / 3;  // 0.3 of the pass per oscillation
// ElasticInOut multiplies t by 20, so one oscillation takes 4.5 / 20 = 0.225 of the pass.
constexpr float kElasticInOutPhase = 2 * kPi / 4.5f;

float Pow(float v, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i)
        r *= v;
    return r;
}

float PowerIn(float t, int n) {
    return Pow(t, n);
}
// The In curve turned half round: for n = 2, t = 0.5 gives 1 - 0.25 = 0.75.
float PowerOut(float t, int n) {
    return 1 - Pow(1 - t, n);
}
// The factor 2^(n-1) makes the halves meet at 0.5: for n = 3, 4 * 0.125 = 0.5.
float PowerInOut(float t, int n) {
    return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2;
}

// Negative until t reaches kBack / (kBack + 1), about 0.63, which is the pull backwards before the
// move.
float BackIn(float t) {
    return (kBack + 1) * t * t * t - kBack * t * t;
}
// Equals 1 - BackIn(1 - t), so it runs above 1 once t passes about 0.37.
float BackOut(float t) {
    float u = t - 1;
    return 1 + (kBack + 1) * u * u * u + kBack * u * u;
}
// `u` runs from 0 to 1 in the first half and from -1 to 0 in the second; both formulas give 0.5 at
// the middle.
float BackInOut(float t) {
    constexpr float c = kBackInOut;
    if (t < 0.5f) {
        float u = 2 * t;
        return u * u * ((c + 1) * u - c) / 2;
    }
    float u = 2 * t - 2;
    return (u * u * ((c + 1) * u + c) + 2) / 2;
}

// A sine inside an envelope that doubles every tenth of the pass. Near t = 0 it tends to about
// -0.0005, not 0, so the exact start comes from Evaluate.
float ElasticIn(float t) {
    return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElasticPhase);
}
float ElasticOut(float t) {
    return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElasticPhase) + 1;
}
// At t = 0.5 the sine is -1 and both branches give 0.5, so the halves join without a jump.
float ElasticInOut(float t) {
    float s = std::sin((20 * t - 11.125f) * kElasticInOutPhase);
    return t < 0.5f ? -(std::exp2(20 * t - 10) * s) / 2 : std::exp2(-20 * t + 10) * s / 2 + 1;
}

// Four arcs of the same parabola. The first rises to 1 at t = 1 / 2.75; the others dip to 0.75,
// 0.9375 and 0.984375, each dip a quarter as deep as the one before.
float BounceOut(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float BounceIn(float t) {
    return 1 - BounceOut(1 - t);
}
// Each half plays a whole bounce curve at double speed and half height: t = 0.25 gives (1 -
// BounceOut(0.5)) / 2, about 0.117.
float BounceInOut(float t) {
    return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Negated because comparisons with NaN are false: `t <= 0` would let NaN through.
    if (!(t > 0))
        return 0;
    if (t >= 1)
        return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(kPi * t)) / 2;
        case Ease::InQuad:
            return PowerIn(t, 2);
        case Ease::OutQuad:
            return PowerOut(t, 2);
        case Ease::InOutQuad:
            return PowerInOut(t, 2);
        case Ease::InCubic:
            return PowerIn(t, 3);
        case Ease::OutCubic:
            return PowerOut(t, 3);
        case Ease::InOutCubic:
            return PowerInOut(t, 3);
        case Ease::InQuint:
            return PowerIn(t, 5);
        case Ease::OutQuint:
            return PowerOut(t, 5);
        case Ease::InOutQuint:
            return PowerInOut(t, 5);
        case Ease::InBack:
            return BackIn(t);
        case Ease::OutBack:
            return BackOut(t);
        case Ease::InOutBack:
            return BackInOut(t);
        case Ease::InElastic:
            return ElasticIn(t);
        case Ease::OutElastic:
            return ElasticOut(t);
        case Ease::InOutElastic:
            return ElasticInOut(t);
        case Ease::InBounce:
            return BounceIn(t);
        case Ease::OutBounce:
            return BounceOut(t);
        case Ease::InOutBounce:
            return BounceInOut(t);
    }
    // Reached only by a value that matches no enumerator, such as a cast integer; it is treated as
    // linear.
    return t;
}

}  // namespace engine
