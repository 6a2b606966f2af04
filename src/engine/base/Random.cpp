/*
 * Steps a 64-bit counter and scrambles it; the other draws take their bits from Next, so the order
 * of calls decides which numbers a seed gives.
 */
#include "engine/base/Random.h"

namespace Engine {

std::uint64_t Random::Next() {
    std::uint64_t bits = _state += 0x9E3779B97F4A7C15;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
    return bits ^ (bits >> 31);
}

float Random::Value() {
    // The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and cannot round up
    // to 1.
    return static_cast<float>(Next() >> 40) * 0x1p-24f;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    // Widened before subtracting, since the distance between two ints can exceed an int.
    const auto count = static_cast<std::uint64_t>(std::int64_t{maxExclusive} - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Next() % count));
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        // Corners of the cube are drawn again, which keeps the density even; a call may thus use
        // more than three draws.
        const Vec3 point{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(point, point) <= 1) {
            return point;
        }
    }
}

} // namespace Engine
