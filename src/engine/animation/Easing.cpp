/*
 * Turns a tween's progress into an eased share, building most curves from one In shape. Evaluate
 * clamps the progress and picks the shape; Out mirrors it, and InOut joins a half-size copy to its
 * mirror image. Bounce goes the other way: OutBounce holds the formula and InBounce mirrors it.
 * The helpers count on progress within 0..1.
 */
#include "engine/animation/Easing.h"

#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
// Makes InBack dip to about -0.1 near t = 0.42.
constexpr float Overshoot = 1.70158f;
// InOut halves its shape, so this larger value dips to about -0.2 and still shows about -0.1 after
// halving.
constexpr float InOutOvershoot = Overshoot * 1.525f;

// Four parabolas of equal steepness that meet at height 1. After the first hit the low points are
// 0.75, 0.9375 and 0.984375, so each bounce is a quarter as deep as the one before.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) {
        return n * t * t;
    }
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

// The halves meet at 0.5 because `in(1)` is 1. With InPower2, 0.25 gives 0.125 and 0.75 gives
// 0.875.
float InOut(float t, float (*in)(float)) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float InSine(float t) {
    return 1 - std::cos(t * Pi / 2);
}
float InPower2(float t) {
    return t * t;
}
float InPower3(float t) {
    return t * t * t;
}
float InPower4(float t) {
    return t * t * t * t;
}
float InPower5(float t) {
    return t * t * t * t * t;
}
// The power alone would give about 0.001 at 0, so the start is set to exactly 0.
float InExpo(float t) {
    return t == 0 ? 0 : std::pow(2.f, 10 * t - 10);
}
float InCirc(float t) {
    return 1 - std::sqrt(1 - t * t);
}
float InBack(float t) {
    return t * t * ((Overshoot + 1) * t - Overshoot);
}
float InOutBackHalf(float t) {
    return t * t * ((InOutOvershoot + 1) * t - InOutOvershoot);
}
// The ends are returned as they are, since the formula leaves a small remainder at 0. Towards 1
// the sine nears -1 and the power 1, so the curve arrives without a jump.
float InElastic(float t) {
    return t == 0 || t == 1 ? t : -std::pow(2.f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * Pi / 3));
}
// Swings more slowly than InElastic, with a period of 0.45 instead of 0.3, because InOut squeezes
// it into half the time.
float InOutElasticHalf(float t) {
    return t == 0 || t == 1 ? t : -std::pow(2.f, 10 * t - 10) * std::sin((10 * t - 11.125f) * (2 * Pi / 4.5f));
}
float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}

// With InPower2, 0.25 gives 1 - 0.75² = 0.4375.
float Out(float t, float (*in)(float)) {
    return 1 - in(1 - t);
}

} // namespace

float Evaluate(Ease ease, float t) {
    // Beyond 1, InCirc would take the root of a negative number.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return InSine(t);
    case Ease::OutSine:
        return Out(t, InSine);
    case Ease::InOutSine:
        return InOut(t, InSine);
    case Ease::InQuad:
        return InPower2(t);
    case Ease::OutQuad:
        return Out(t, InPower2);
    case Ease::InOutQuad:
        return InOut(t, InPower2);
    case Ease::InCubic:
        return InPower3(t);
    case Ease::OutCubic:
        return Out(t, InPower3);
    case Ease::InOutCubic:
        return InOut(t, InPower3);
    case Ease::InQuart:
        return InPower4(t);
    case Ease::OutQuart:
        return Out(t, InPower4);
    case Ease::InOutQuart:
        return InOut(t, InPower4);
    case Ease::InQuint:
        return InPower5(t);
    case Ease::OutQuint:
        return Out(t, InPower5);
    case Ease::InOutQuint:
        return InOut(t, InPower5);
    case Ease::InExpo:
        return InExpo(t);
    case Ease::OutExpo:
        return t == 1 ? 1 : Out(t, InExpo);
    case Ease::InOutExpo:
        return t == 0 || t == 1 ? t : InOut(t, InExpo);
    case Ease::InCirc:
        return InCirc(t);
    case Ease::OutCirc:
        return Out(t, InCirc);
    case Ease::InOutCirc:
        return InOut(t, InCirc);
    case Ease::InBack:
        return InBack(t);
    case Ease::OutBack:
        return Out(t, InBack);
    case Ease::InOutBack:
        return InOut(t, InOutBackHalf);
    case Ease::InElastic:
        return InElastic(t);
    case Ease::OutElastic:
        return Out(t, InElastic);
    case Ease::InOutElastic:
        return InOut(t, InOutElasticHalf);
    case Ease::InBounce:
        return InBounce(t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return InOut(t, InBounce);
    }
    // Reached only by a value that is none of the enumerators, which then eases linearly.
    return t;
}

} // namespace Engine
