#pragma once

#include "engine/assets/Fields.h"

#include <vector>

namespace Engine {

/// One key of a curve. A tangent is the slope, in value per unit of time, on that side of the key.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    void Describe(Fields& fields);
};

/// A float that changes with time through its keys, smooth between them (cubic Hermite). Before the first key it
/// keeps the first value, after the last the last one.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Sorts the keys by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// From (t0, v0) to (t1, v1) with flat tangents: 3x² − 2x³ between them.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    /// 0 for a curve without keys.
    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }
    /// The times of the first and the last key; zero without keys.
    float StartTime() const;
    float EndTime() const;

private:
    std::vector<Keyframe> _keys;
};

/// A curve is written as its list of keys.
template <>
struct Codec<AnimationCurve> {
    static void Read(AnimationCurve& curve, const JsonReader& json);
    static void Write(const AnimationCurve& curve, const JsonWriter& json);
};

} // namespace Engine
