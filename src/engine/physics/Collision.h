#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace Engine {

class Collider;
class Rigidbody;
class SceneObject;

/// Where two colliders touch, seen from one of them.
struct ContactPoint {
    Vec3 point;
    /// Points away from the other collider, towards this one.
    Vec3 normal;
    /// Negative while the two overlap.
    float separation = 0;
    Handle<Collider> thisCollider;
    Handle<Collider> otherCollider;
};

/// A contact that began, as the components of one side are told of it. Safe to keep: it holds only handles and values.
struct Collision {
    /// The other side's collider.
    Handle<Collider> collider;
    /// The other side's rigid body, if it has one.
    Handle<Rigidbody> rigidbody;
    /// The object of the other rigid body, or else of the other collider.
    Handle<SceneObject> object;
    /// Never empty.
    std::vector<ContactPoint> contacts;
    /// This side's velocity less the other's.
    Vec3 relativeVelocity;
};

/// What a cast found.
struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    /// How far the ray, or the centre of the cast sphere, went.
    float distance = 0;
    Handle<Collider> collider;
    /// The collider's rigid body, if it has one.
    Handle<Rigidbody> rigidbody;
};

} // namespace Engine
