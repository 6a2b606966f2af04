/*
 * Evaluates a smooth curve through a list of points by the share of its length, so that equal
 * steps of the parameter cover about equal distances. Catmull-Rom segments join neighbouring
 * points, and a table of sampled lengths, rebuilt when the points or the closed flag have changed,
 * turns that share into a segment and a place within it. The container carries the result from its
 * object's space into the world.
 */
#include "engine/animation/Spline.h"

#include "engine/assets/Fields.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr int SamplesPerSegment = 16;

} // namespace

Spline::Spline(std::vector<Vec3> points_, bool closed_) : points(std::move(points_)), closed(closed_) {}

void Spline::Describe(Fields& fields) {
    fields.Add("points", points);
    fields.Add("ups", ups);
    fields.Add("closed", closed);
}

int Spline::SegmentCount() const {
    const int count = static_cast<int>(points.size());
    // Four points make three segments, or four when closed, the last of which runs back to the
    // first point.
    return count < 2 ? 0 : (closed ? count : count - 1);
}

const Vec3& Spline::Point(int index) const {
    const int count = static_cast<int>(points.size());
    if (closed) {
        // The second modulo is for negative indices: -1 of 4 points gives (-1 + 4) % 4 = 3, the
        // last one.
        return points[static_cast<std::size_t>(((index % count) + count) % count)];
    }
    return points[static_cast<std::size_t>(std::clamp(index, 0, count - 1))];
}

Vec3 Spline::SegmentPoint(int segment, float u) const {
    const Vec3& p0 = Point(segment - 1);
    const Vec3& p1 = Point(segment);
    const Vec3& p2 = Point(segment + 1);
    const Vec3& p3 = Point(segment + 2);
    const float u2 = u * u;
    const float u3 = u2 * u;
    // At u = 0 this is p1 and at 1 it is p2, so segments meet exactly at the points.
    return 0.5f * ((2.f * p1) + (p2 - p0) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * u3);
}

Vec3 Spline::SegmentTangent(int segment, float u) const {
    const Vec3& p0 = Point(segment - 1);
    const Vec3& p1 = Point(segment);
    const Vec3& p2 = Point(segment + 1);
    const Vec3& p3 = Point(segment + 2);
    return 0.5f * ((p2 - p0) + 2.f * (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u +
                   3.f * (3.f * p1 - p0 - 3.f * p2 + p3) * u * u);
}

void Spline::Measure() const {
    if (!_distances.empty() && _measuredPoints == points && _measuredClosed == closed) {
        return;
    }
    _measuredPoints = points;
    _measuredClosed = closed;
    // The leading 0 keeps the table from being empty, so Length is 0 when there are no segments.
    _distances.assign(1, 0.f);
    for (int segment = 0; segment < SegmentCount(); ++segment) {
        Vec3 previous = SegmentPoint(segment, 0);
        for (int sample = 1; sample <= SamplesPerSegment; ++sample) {
            const Vec3 next = SegmentPoint(segment, static_cast<float>(sample) / SamplesPerSegment);
            _distances.push_back(_distances.back() + glm::distance(previous, next));
            previous = next;
        }
    }
}

float Spline::Length() const {
    Measure();
    return _distances.back();
}

std::pair<int, float> Spline::Locate(float t) const {
    Measure();
    const float target = t * _distances.back();
    const auto after = std::ranges::upper_bound(_distances, target);
    // No entry lies beyond the target at the very end, or when all points coincide.
    if (after == _distances.end()) {
        return {SegmentCount() - 1, 1.f};
    }
    const auto index = static_cast<int>(after - _distances.begin()); // >= 1, as the first distance is 0
    const float before = _distances[static_cast<std::size_t>(index - 1)];
    const float share = *after > before ? (target - before) / (*after - before) : 0;
    const float sample = static_cast<float>(index - 1) + share;
    // Half way between entries 20 and 21, `sample` is 20.5: segment 1, at 20.5 / 16 - 1 = 0.28 of
    // it.
    const int segment = std::min(static_cast<int>(sample / SamplesPerSegment), SegmentCount() - 1);
    return {segment, sample / SamplesPerSegment - static_cast<float>(segment)};
}

SplineSample Spline::Evaluate(float t) const {
    if (points.empty()) {
        return {};
    }
    if (points.size() == 1) {
        return {.position = points.front(), .up = ups.empty() ? Axis::Up : Normalized(ups.front())};
    }
    t = closed ? Repeat(t, 1) : Clamp01(t);
    const auto [segment, u] = Locate(t);
    SplineSample sample{.position = SegmentPoint(segment, u),
                        .tangent = SegmentTangent(segment, u) * static_cast<float>(SegmentCount())};
    if (ups.size() == points.size()) {
        // Where Point wraps round, the address it returns tells which of `ups` belongs to it.
        const auto index = [&](int i) { return &Point(i) - points.data(); };
        const Vec3 up = glm::mix(ups[static_cast<std::size_t>(index(segment))],
                                 ups[static_cast<std::size_t>(index(segment + 1))], u);
        // Opposite ups cancel out half way between them, and Up stands in.
        sample.up = Normalized(up) == Vec3(0) ? Axis::Up : Normalized(up);
    }
    return sample;
}

void SplineContainer::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Add("spline", _spline);
}

SplineSample SplineContainer::EvaluateWorld(float t) const {
    const SplineSample local = _spline.Evaluate(t);
    const Quat rotation = Owner().Rotation();
    return {Owner().TransformPoint(local.position), rotation * local.tangent, rotation * local.up};
}

} // namespace Engine
