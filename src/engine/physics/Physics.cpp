/*
 * Forwards casts to the physics world of the current run, and builds layer masks from names. A
 * plain ray is cast as a sphere of radius 0.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"

namespace Engine {
int Physics::LayerMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (const std::string_view name : layerNames) {
        // Layers 0 and 5 give 1 | 32 = 33. Repeated names change nothing, and an empty list gives
        // 0.
        mask |= 1 << LayerIndex(name);
    }
    return mask;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    return PerRun<PhysicsWorld>().CastNearest(ray, 0, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    return PerRun<PhysicsWorld>().Cast(ray, 0, maxDistance, layerMask, true);
}

std::optional<RaycastHit> Physics::SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask) {
    // A negative radius is treated as 0, which makes the cast a plain ray.
    return PerRun<PhysicsWorld>().CastNearest(ray, std::max(radius, 0.f), maxDistance, layerMask);
}

} // namespace Engine
