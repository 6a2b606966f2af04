#pragma once

#include <glm/common.hpp>
#include <glm/ext/quaternion_common.hpp>
#include <glm/ext/quaternion_float.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// X is right, Y is up and Z is forward. Angles are degrees.
namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace Axis {
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Forward{0, 0, 1};
} // namespace Axis

/// An sRGB colour with straight alpha, each channel from 0 to 1. White by default.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    bool operator==(const Color&) const = default;
};

struct Ray {
    Vec3 origin;
    Vec3 direction = Axis::Forward; ///< Of length 1.

    Vec3 PointAt(float distance) const { return origin + direction * distance; }
};

constexpr float Clamp01(float value) {
    return value < 0 ? 0 : (value > 1 ? 1 : value);
}

/// Blends with `t` clamped to 0..1.
template <class T>
T Lerp(const T& from, const T& to, float t) {
    return from + (to - from) * Clamp01(t);
}
Color Lerp(const Color& from, const Color& to, float t);
/// Turns the short way round, with `t` clamped to 0..1.
Quat Slerp(const Quat& from, const Quat& to, float t);
/// Where `value` lies between the two, clamped to 0..1; 0 when they are equal.
float InverseLerp(float from, float to, float value);

float MoveTowards(float current, float target, float maxStep);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxStep);
/// Wraps a value into 0..length, the end excluded.
float Repeat(float value, float length);
/// The shortest turn from one angle to another, from -180 to 180.
float DeltaAngle(float from, float to);
/// Of length 1, or zero for a vector too short to have a direction.
Vec3 Normalized(const Vec3& vector);
/// From 0 to 180.
float AngleBetween(const Vec3& a, const Vec3& b);

Quat AngleAxis(float angle, const Vec3& axis);
/// Rolls about Z, then pitches about X, then turns about Y.
Quat FromEuler(const Vec3& angles);
/// The inverse of FromEuler, each angle from 0 to 360.
Vec3 ToEuler(const Quat& rotation);
/// Turns Z to `forward` and keeps Y as near to `up` as it can. No rotation for a zero `forward`.
Quat LookRotation(const Vec3& forward, const Vec3& up = Axis::Up);
/// The shortest rotation that turns one direction into the other.
Quat FromToRotation(const Vec3& from, const Vec3& to);
/// Scales, then rotates, then translates.
Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale);

} // namespace Engine
