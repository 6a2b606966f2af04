/*
 * Blends, steps and wraps values and builds rotations on glm, settling degenerate input along the
 * way. Normalized turns a vector too short to have a direction into zero, and the rotation
 * builders test for that or fall back on AnyPerpendicular. Repeat does the angle wrapping for
 * DeltaAngle and ToEuler.
 */
#include "engine/base/Math.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Engine {
namespace {

constexpr float Tiny = 1e-6f;

// Expects length 1. The reference axis changes near Z, where a cross product with Forward would
// shrink to zero.
Vec3 AnyPerpendicular(const Vec3& direction) {
    return glm::normalize(glm::cross(std::abs(direction.z) < 0.9f ? Axis::Forward : Axis::Up, direction));
}

} // namespace

Color Lerp(const Color& from, const Color& to, float t) {
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

Quat Slerp(const Quat& from, const Quat& to, float t) {
    return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}

float InverseLerp(float from, float to, float value) {
    // Also works on a falling range: 4 between 10 and 0 gives -6 / -10 = 0.6.
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

float MoveTowards(float current, float target, float maxStep) {
    return std::abs(target - current) <= maxStep ? target : current + std::copysign(maxStep, target - current);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxStep) {
    const float distance = glm::distance(current, target);
    return distance <= maxStep || distance == 0 ? target : current + (target - current) * (maxStep / distance);
}

float Repeat(float value, float length) {
    // Rounding down wraps negatives upwards: -90 in 360 gives -90 + 360 = 270.
    const float wrapped = value - std::floor(value / length) * length;
    // Rounding can lift a tiny negative value to `length` itself, which must become 0. NaN, as
    // from a zero length, fails both tests and also gives 0.
    return wrapped > 0 && wrapped < length ? wrapped : 0;
}

// From 350 to 10 is -340, wrapped to 20; from 10 to 350 is 340, turned into -20.
float DeltaAngle(float from, float to) {
    const float delta = Repeat(to - from, 360);
    return delta > 180 ? delta - 360 : delta;
}

Vec3 Normalized(const Vec3& vector) {
    const float length = glm::length(vector);
    return length > Tiny ? vector / length : Vec3(0);
}

float AngleBetween(const Vec3& a, const Vec3& b) {
    // Both terms scale with the lengths, so neither vector need be normalized, and a zero vector
    // gives 0.
    return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

Quat AngleAxis(float angle, const Vec3& axis) {
    return glm::normalize(glm::angleAxis(glm::radians(angle), Normalized(axis)));
}

Quat FromEuler(const Vec3& angles) {
    const Vec3 radians = glm::radians(angles);
    return glm::angleAxis(radians.y, Axis::Up) * glm::angleAxis(radians.x, Axis::Right) *
           glm::angleAxis(radians.z, Axis::Forward);
}

Vec3 ToEuler(const Quat& rotation) {
    const glm::mat3 basis = glm::mat3_cast(rotation);
    // The horizontal length of the turned forward axis; near zero, its X and Z no longer tell the
    // heading.
    const float level = std::hypot(basis[2].x, basis[2].z);
    Vec3 radians(std::atan2(-basis[2].y, level), 0, 0);
    if (level > 1e-4f) {
        radians.y = std::atan2(basis[2].x, basis[2].z);
        radians.z = std::atan2(basis[0].y, basis[1].y);
    } else { // looking straight up or down, where turn and roll are the same motion
        // Roll stays 0 and Y takes the whole turn, read from the right axis, which is still level
        // then.
        radians.y = std::atan2(-basis[0].z, basis[0].x);
    }
    const Vec3 degrees = glm::degrees(radians);
    return {Repeat(degrees.x, 360), Repeat(degrees.y, 360), Repeat(degrees.z, 360)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 z = Normalized(forward);
    if (z == Vec3(0)) {
        return {};
    }
    Vec3 x = Normalized(glm::cross(up, z));
    // `up` is zero or parallel to `forward`, so any sideways axis will do.
    if (x == Vec3(0)) {
        x = AnyPerpendicular(z);
    }
    return glm::normalize(glm::quat_cast(glm::mat3(x, glm::cross(z, x), z)));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const Vec3 a = Normalized(from);
    const Vec3 b = Normalized(to);
    const float cosine = glm::dot(a, b);
    // For opposite directions the sum below nearly vanishes and has no usable axis, so this makes
    // a half turn about any perpendicular.
    if (cosine < -1 + Tiny) {
        return AngleAxis(180, AnyPerpendicular(a));
    }
    // Normalizing halves the angle: at 90 degrees, 1 and a cross product of length 1 become 0.707
    // each, the cosine and sine of 45.
    return glm::normalize(Quat(1 + cosine, glm::cross(a, b)));
}

Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    const glm::mat3 basis = glm::mat3_cast(rotation);
    // Scaling the columns stretches along the object's own axes, before the rotation.
    return {Vec4(basis[0] * scale.x, 0), Vec4(basis[1] * scale.y, 0), Vec4(basis[2] * scale.z, 0), Vec4(position, 1)};
}

} // namespace Engine
