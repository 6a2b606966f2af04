/*
 * Keeps colliders enlisted in the run's physics world while they are enabled, and passes on
 * changes to their shape. Each setter stores its value and then calls Reshape, so a new shape
 * property needs the same pair of steps.
 */
#include "engine/physics/Collider.h"

#include "engine/assets/Fields.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

void Collider::SetTrigger(bool trigger) {
    _isTrigger = trigger;
    Reshape();
}

void Collider::SetCenter(const Vec3& center) {
    _center = center;
    Reshape();
}

// Searches the collider's own object first and then each parent, so the nearest body wins.
// Disabled bodies are passed over: with one on the object and an enabled one on its parent, the
// parent's is returned.
Rigidbody* Collider::AttachedRigidbody() const {
    for (const SceneObject* object = &Owner(); object; object = object->Parent()) {
        for (const auto& component : object->Components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body && body->IsActiveAndEnabled()) {
                return body;
            }
        }
    }
    return nullptr;
}

void Collider::Describe(Fields& fields) {
    fields.Add("isTrigger", _isTrigger);
    fields.Add("center", _center);
}

void Collider::OnEnable() {
    PerRun<PhysicsWorld>().Enlist(*this);
}

void Collider::OnDisable() {
    PerRun<PhysicsWorld>().Dismiss(*this);
}

void Collider::Reshape() {
    // A collider that is not active only stores the new value, as it is enlisted with the world on
    // being enabled.
    if (IsActiveAndEnabled()) {
        PerRun<PhysicsWorld>().Reshape(*this);
    }
}

void BoxCollider::SetSize(const Vec3& size) {
    _size = size;
    Reshape();
}

void BoxCollider::Describe(Fields& fields) {
    // The base fields come first; without this call, isTrigger and center would be missing from
    // the list.
    Collider::Describe(fields);
    fields.Add("size", _size);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    Reshape();
}

void SphereCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields.Add("radius", _radius);
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    Reshape();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    Reshape();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    _direction = direction;
    Reshape();
}

void CapsuleCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields.Add("radius", _radius);
    fields.Add("height", _height);
    fields.Add("direction", _direction);
}

} // namespace Engine
