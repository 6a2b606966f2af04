#pragma once

#include "engine/base/Names.h"

namespace Engine {

/// How a tween's progress turns into the share of the way covered. In speeds up at the start, Out slows down at the
/// end, InOut does both. Back overshoots, Elastic springs and Bounce bounces.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
constexpr auto NamesOf(Ease) {
    return SequentialNames<Ease>("Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad",
                                 "InCubic", "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint",
                                 "OutQuint", "InOutQuint", "InExpo", "OutExpo", "InOutExpo", "InCirc", "OutCirc",
                                 "InOutCirc", "InBack", "OutBack", "InOutBack", "InElastic", "OutElastic",
                                 "InOutElastic", "InBounce", "OutBounce", "InOutBounce");
}

/// The share of the way at progress `t`, which is clamped to 0..1. Always 0 at 0 and 1 at 1; Back and Elastic leave
/// 0..1 in between.
float Evaluate(Ease ease, float t);

} // namespace Engine
