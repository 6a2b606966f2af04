#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Engine {

/// A point of a spline with its direction of travel and its up vector.
struct SplineSample {
    Vec3 position;
    /// Along the direction of travel; its length is the speed per unit of normalised position.
    Vec3 tangent = Axis::Forward;
    /// Of length 1.
    Vec3 up = Axis::Up;
};

/// A smooth path through its points (Catmull-Rom), passing through each of them. A normalised position runs from 0
/// at the first point to 1 at the last (or back at the first for a closed spline), in proportion to the distance
/// travelled along the path.
class Spline {
public:
    Spline() = default;
    explicit Spline(std::vector<Vec3> points, bool closed = false);

    /// `t` is clamped to 0..1, or wrapped for a closed spline. A spline without points gives the origin.
    SplineSample Evaluate(float t) const;
    Vec3 EvaluatePosition(float t) const { return Evaluate(t).position; }
    float Length() const;

    const std::vector<Vec3>& Points() const { return points; }
    bool Closed() const { return closed; }

    void Describe(Fields& fields);

    std::vector<Vec3> points;
    /// One up vector for each point, or none for world up throughout.
    std::vector<Vec3> ups;
    bool closed = false;

private:
    int SegmentCount() const;
    /// The segment and the parameter within it for a share of the length.
    std::pair<int, float> Locate(float t) const;
    Vec3 SegmentPoint(int segment, float u) const;
    Vec3 SegmentTangent(int segment, float u) const;
    const Vec3& Point(int index) const;
    void Measure() const;

    mutable std::vector<float> _distances; // along the path, at each of the samples of all segments
    mutable std::vector<Vec3> _measuredPoints;
    mutable bool _measuredClosed = false;
};

/// Holds a spline in the space of its object, for things that travel along it.
class SplineContainer : public Component {
public:
    void Describe(Fields& fields) override;

    const Spline& GetSpline() const { return _spline; }
    Spline& GetSpline() { return _spline; }
    /// In world space: the position through the object's transform, the directions turned by its rotation.
    SplineSample EvaluateWorld(float t) const;

private:
    Spline _spline;
};

} // namespace Engine
