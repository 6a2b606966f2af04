/*
 * Evaluates a float curve through keys joined by cubic Hermite segments. Keys enter through the
 * sorting constructor, which the factories and the Codec's Read use too. Evaluate, StartTime and
 * EndTime depend on that order.
 */
#include "engine/animation/Curve.h"

#include "engine/assets/Fields.h"

#include <algorithm>

namespace Engine {

void Keyframe::Describe(Fields& fields) {
    fields.Add("time", time);
    fields.Add("value", value);
    fields.Add("inTangent", inTangent);
    fields.Add("outTangent", outTangent);
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    std::ranges::stable_sort(_keys, {}, &Keyframe::time);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // From (0, 1) to (2, 5) the slope is 2; given to both tangents it makes the cubic a straight
    // line. Equal times get slope 0 instead of a division by zero.
    const float slope = t1 == t0 ? 0 : (v1 - v0) / (t1 - t0);
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0;
    }
    if (time <= _keys.front().time) {
        return _keys.front().value;
    }
    if (time >= _keys.back().time) {
        return _keys.back().value;
    }
    // Of keys that share a time, the last one begins the next segment, so the curve can step
    // there.
    const auto after = std::ranges::upper_bound(_keys, time, {}, &Keyframe::time);
    const Keyframe& a = *(after - 1);
    const Keyframe& b = *after;
    const float span = b.time - a.time;
    if (span <= 0) {
        return b.value;
    }
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Tangents are slopes per unit of time while t runs from 0 to 1, hence the factor `span`. At t
    // = 0.5 the four weights are 0.5, 0.125, 0.5 and -0.125.
    return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * span * a.outTangent + (-2 * t3 + 3 * t2) * b.value +
           (t3 - t2) * span * b.inTangent;
}

float AnimationCurve::StartTime() const {
    return _keys.empty() ? 0 : _keys.front().time;
}

float AnimationCurve::EndTime() const {
    return _keys.empty() ? 0 : _keys.back().time;
}

void Codec<AnimationCurve>::Read(AnimationCurve& curve, const JsonReader& json) {
    std::vector<Keyframe> keys;
    ReadValue(keys, json);
    curve = AnimationCurve(std::move(keys));
}

void Codec<AnimationCurve>::Write(const AnimationCurve& curve, const JsonWriter& json) {
    WriteValue(curve.Keys(), json);
}

} // namespace Engine
