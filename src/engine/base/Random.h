#pragma once

#include "engine/base/Math.h"

#include <cstdint>

namespace Engine {

/// A seeded generator (SplitMix64) that gives the same numbers on every platform. Not for secrets.
class Random {
public:
    explicit Random(std::uint64_t seed) : _state(seed) {}

    std::uint64_t Next();
    /// From 0 up to, but without, 1.
    float Value();
    float Range(float min, float max) { return min + (max - min) * Value(); }
    /// `min` for an empty range.
    int Range(int min, int maxExclusive);
    Vec3 InsideUnitSphere();

private:
    std::uint64_t _state;
};

} // namespace Engine
