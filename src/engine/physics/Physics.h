#pragma once

#include "engine/assets/ProjectSettings.h"
#include "engine/physics/Collision.h"

#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>

namespace Engine {

/// Casts into the colliders of the current run. Each sees every collider where its object now is, triggers too.
/// Results can differ in the last digits between processor types.
namespace Physics {

inline constexpr int AllLayers = ~0;
/// Every layer but the one that casts skip unless asked.
inline constexpr int DefaultRaycastLayers = ~(1 << ProjectSettings::IgnoreRaycastLayer);
/// The reach of a cast without a limit.
inline constexpr float CastReach = 10000;
inline constexpr float Unlimited = std::numeric_limits<float>::infinity();

/// The mask of the named layers. Throws when the project has no layer of one of the names.
int LayerMask(std::initializer_list<std::string_view> layerNames);

/// The nearest collider on the ray, on a layer of the mask. A ray that starts inside a collider does not hit it.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Unlimited, int layerMask = DefaultRaycastLayers);
/// Every collider on the ray, nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Unlimited, int layerMask = DefaultRaycastLayers);
/// The first collider that a sphere meets as it moves along the ray.
std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, float maxDistance = Unlimited,
                                     int layerMask = DefaultRaycastLayers);

} // namespace Physics

} // namespace Engine
